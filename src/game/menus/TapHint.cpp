/*
 * Shows a hint until the stored flag says it is done, and keeps its words placed under a gate.
 * Update compares the flag and the game state with what is shown now, and LateUpdate moves the
 * hint only while it is shown. A tap turn reported by the character sets and saves the flag, so
 * the following Update hides the hint.
 */
#include "game/menus/TapHint.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Trace.h"
#include "game/gameplay/CharController.h"
#include "game/gameplay/Constants.h"
#include "game/gameplay/Toolbox.h"
#include "game/state/StatePersister.h"

StatePersister* TapHint::sp() const {
  Toolbox* tb = Toolbox::Instance();
  return tb ? tb->statePersister.Get() : nullptr;
}

void TapHint::Awake() {
  if (CharController* c = _character.Get()) _listener = c->OnTapTurn.Add([this] { TurnedByTap(); }, this);
  if (eng::GameObject* h = _hint.Get()) h->SetActive(false);
}

void TapHint::OnDestroy() {
  if (CharController* c = _character.Get()) c->OnTapTurn.Remove(_listener);
}

// Runs on every tap turn, but only the first one writes and saves; without a persister nothing is
// recorded.
void TapHint::TurnedByTap() {
  StatePersister* s = sp();
  if (!s || s->TapHintDone()) return;
  s->SetTapHintDone();
  s->SaveSettings();
  eng::Trace::Emit("tap-hint").Add("done", true);
}

void TapHint::Update() {
  StatePersister* s = sp();
  const bool show = s && !s->TapHintDone() && s->gameState == Constants::GameState::GameRunning;
  // Acts on changes only, so the node is switched and the trace written once per transition.
  if (show == _shown) return;
  _shown = show;
  if (eng::GameObject* h = _hint.Get()) h->SetActive(show);
  if (show) eng::Trace::Emit("tap-hint").Add("shown", true);
}

void TapHint::LateUpdate() {
  eng::GameObject* hint = _hint.Get();
  eng::GameObject* words = _words.Get();
  eng::GameObject* gate = _gate.Get();
  if (!_shown || !hint || !words || !gate) return;
  eng::Camera* camera = _camera.Get();
  // Looks the camera up again when the cached one is gone or has stopped being the main one.
  if (!camera || !camera->isMain) _camera = camera = eng::Camera::main();
  if (!camera) return;
  auto* rt = hint->GetComponent<eng::RectTransform>();
  auto* wordsRt = words->GetComponent<eng::RectTransform>();
  if (!rt || !wordsRt) return;
  const eng::Rect at = wordsRt->screenRect();
  const eng::Rect local = wordsRt->rect();
  // Written as negated comparisons so that NaN is turned away along with zero, before the division
  // below.
  if (!(local.height > 0) || !(at.height > 0)) return;
  const float scale = at.height / local.height;  // screen pixels per canvas unit
  const eng::Vec3 g = gate->transform().position();
  // The words' top under the gate, and never below the window's bottom edge.
  const float top = std::max(at.height, camera->WorldToScreenPoint({g.x, g.y - _gapBelowGate, g.z}).y);
  // Pixels turned into canvas units: at scale 1.5, words whose top is at 300 with a target of 270
  // move by -20.
  const float shift = (top - (at.y + at.height)) / scale;
  if (shift > -0.5f && shift < 0.5f) return;
  eng::Vec2 p = rt->anchoredPosition();
  rt->SetAnchoredPosition({p.x, p.y + shift});
}
