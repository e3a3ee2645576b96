// The end screen's score, counted up, and a new best's moment after it.
#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "game/menus/ChestNodeController.h"
#include "game/menus/StartUIController.h"
#include "game/presentation/AdsManager.h"
#include "game/presentation/CelebrationBurst.h"
#include "game/state/StatePersister.h"

namespace {

constexpr float kCountDelay = 0.1f;
constexpr float kCountSeconds = 0.7f;  // quick: the moment follows it
constexpr float kPopSeconds = 0.4f;

// An unset or destroyed node counts as hidden, and so does one that is active itself but sits
// under an inactive parent.
bool Shown(const eng::Ref<eng::GameObject>& node) {
  const eng::GameObject* o = node.Get();
  return o && o->activeInHierarchy();
}

}  // namespace

bool StartUIController::PanelOverEndScreen() const {
  if (const ChestNodeController* chest = _chestNodeController.Get(); chest && chest->isOpen()) return true;
  if (const ZT::AdsManager* ads = ZT::AdsManager::Instance(); ads && ads->IsShowing()) return true;
  return Shown(_coinsPanelNode) || Shown(_skinsShopNode) || Shown(_settingsPopupNode);
}

// Labels are fetched through their Refs at the point of use, so one that disappears during a wait
// is skipped and not touched.
eng::Routine StartUIController::RevealEndScore(int score, bool newBest) {
  // After a chest video the end screen comes up under the prize: it waits to be seen.
  co_await eng::until([this] { return !PanelOverEndScreen(); });
  co_await eng::seconds(kCountDelay);
  // A score of 0 skips the loop and leaves the label's text as it was.
  for (float t = 0; score > 0;) {
    t += gameObject().engine().time().deltaTime;
    const float p = std::min(1.0f, t / kCountSeconds);
    // Smoothstep: slow at both ends. With score 200 at t = 0.175, p is 0.25, smooth is 0.15625 and
    // the label reads 31.
    const float smooth = 3 * p * p - 2 * p * p * p;
    // The last step writes the integer itself, because a large score loses digits in the float
    // product.
    if (eng::UiText* text = scoreCurBackText.Get()) text->SetText(std::to_string(p >= 1 ? score : int(float(score) * smooth)));
    if (p >= 1) break;
    co_await eng::next_frame();
  }
  if (!newBest) co_return;
  StatePersister* s = sp();
  if (eng::UiText* best = scoreBestBackText.Get(); best && s) {
    best->SetText(std::to_string(s->BestScore()));
    eng::Transform& t = best->transform();
    // Starts enlarged and settles to 1; OutBack dips slightly past the target before resting
    // there.
    t.SetLocalScale(eng::Vec3::One() * 1.4f);
    eng::Tweens::Scale(t, 1.0f, kPopSeconds).SetEase(eng::Ease::OutBack);
  }
  if (eng::GameObject* label = scoreBackBestLabel.Get())
    eng::Tweens::Scale(label->transform(), 1.0f, kPopSeconds).SetEase(eng::Ease::OutBack);
  if (CelebrationBurst* burst = _newBestBurst.Get()) burst->Play();
}
