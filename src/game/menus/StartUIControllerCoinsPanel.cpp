// The coins panel: opening and closing it, and its video for coins. The payout itself is
// StartUIControllerRewards.cpp, shared with the gift.
#include <string>

#include "engine/core/Trace.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/StartUIController.h"
#include "game/presentation/AdsManager.h"
#include "game/presentation/MyDebug.h"
#include "game/state/StatePersister.h"

void StartUIController::OpenCoins() {
  eng::GameObject* panel = _coinsPanelNode.Get();
  StatePersister* s = sp();
  if (!panel || !s) return;
  // Opening an open panel closes it instead, through CloseCoins, so that its trace and
  // OnCoinsShopClosed still go out.
  if (panel->activeSelf()) {
    CloseCoins();
    return;
  }
  if (eng::UiText* t = _coinsNumberBtnCopy.Get()) t->SetText(std::to_string(s->TotalCoins()));
  if (eng::GameObject* copy = _coinsBtnCopy.Get()) copy->SetActive(!s->canContinueAfterRevive);
  if (eng::UiText* t = videoAmmountText.Get()) t->SetText(std::to_string(s->CoinsForVideo()));
  // Labels, colour and icon are set while the panel is still hidden, so it appears with current
  // values.
  RefreshWatchVideoButton();
  // A video that ended while none was loaded left the button off; the press checks again.
  if (eng::UiButton* b = _watchVideoButton.Get(); b && !_waitingCoinsVideo) b->SetInteractable(true);
  PlayPopupSound();
  panel->SetActive(true);
  eng::Trace::Emit("panel-open").Add("name", "coins");
}

namespace {
constexpr float kWatchTextBesideIcon = 50;
}  // namespace

void StartUIController::LateUpdate() {
  // Video availability can change at any moment, so the button is polled each frame while the
  // panel is visible; a hidden panel is brought up to date by OpenCoins instead.
  if (eng::GameObject* panel = _coinsPanelNode.Get(); panel && panel->activeInHierarchy()) RefreshWatchVideoButton();
}

void StartUIController::RefreshWatchVideoButton() {
  eng::UiButton* button = _watchVideoButton.Get();
  StatePersister* s = sp();
  if (!button || !s) return;
  ZT::AdsManager* ads = ZT::AdsManager::Instance();
  // Our own running video counts as ready: the button keeps its green look and coin label until
  // OnVideoEnded clears the flag, even if no further video is loaded meanwhile.
  const bool ready = _waitingCoinsVideo || (ads && ads->IsRewardedAdAvailable());
  if (auto* image = button->gameObject().GetComponent<eng::UiImage>())
    image->sprite = ready ? "ui_button_green" : "ui_button_grey";
  if (eng::UiText* t = _watchVideoText.Get()) {
    std::string label = ready ? "+" + std::to_string(s->CoinsForVideo()) : "NO VIDEO";
    // This runs every frame from LateUpdate, so the text is set only when it differs.
    if (t->text() != label) t->SetText(label);
    // Beside the camera while there is one; centred on its own.
    if (auto* rt = t->gameObject().GetComponent<eng::RectTransform>()) {
      eng::Vec2 at = rt->anchoredPosition();
      at.x = ready ? kWatchTextBesideIcon : 0;
      rt->SetAnchoredPosition(at);
    }
  }
  // The icon is found by its object name among the direct children; if it is renamed or nested
  // deeper in the scene, it is no longer switched here.
  for (eng::Transform* child : button->transform().children())
    if (child->gameObject().name() == "WatchVideoIcon") child->gameObject().SetActive(ready);
}

void StartUIController::CloseCoins() {
  eng::GameObject* panel = _coinsPanelNode.Get();
  if (!panel || !panel->activeSelf()) {
    MyDebug::Log("CNC: Coins panel is not open");
    return;
  }
  panel->SetActive(false);
  eng::Trace::Emit("panel-close").Add("name", "coins");
  OnCoinsShopClosed.Invoke();
}

void StartUIController::WatchRewardAD() {
  eng::GameObject* panel = _coinsPanelNode.Get();
  eng::UiButton* button = _watchVideoButton.Get();
  if (!panel || !panel->activeInHierarchy() || _waitingCoinsVideo) {
    MyDebug::Log("CNC: Video button pressed while not usable, ignored");
    return;
  }
  ZT::AdsManager* ads = ZT::AdsManager::Instance();
  if (!ads || !ads->IsRewardedAdAvailable()) {
    MyDebug::Log("CNC: No video available");
    return;
  }
  if (button) button->SetInteractable(false);
  // The video can outlast this controller, so the callback holds a handle and does nothing once
  // the controller is gone.
  eng::Ref<StartUIController> self(this);
  _waitingCoinsVideo = ads->StartRewardedAd(
      [self](bool viewed) {
        if (StartUIController* ui = self.Get()) ui->OnVideoEnded(viewed);
      },
      "coins");
  // No video started, so there is no ending to re-enable the button; it is done here, and the
  // attempt is not counted for today.
  if (!_waitingCoinsVideo) {
    if (button) button->SetInteractable(true);
    return;
  }
  // Counted when it starts, whatever its outcome.
  if (StatePersister* s = sp()) {
    s->IncreaseTodayVideosCounter();
    s->SaveSettings();
  }
}

void StartUIController::OnVideoEnded(bool videoViewed) {
  // Cleared for a viewed and an unviewed video alike, since WatchRewardAD refuses every press
  // while it is set.
  _waitingCoinsVideo = false;
  MyDebug::Log("UI: Video ended");
  ZT::AdsManager* ads = ZT::AdsManager::Instance();
  if (eng::UiButton* b = _watchVideoButton.Get()) b->SetInteractable(ads && ads->IsRewardedAdAvailable());
  if (!videoViewed) return;
  MyDebug::Log("UI: Video viewed");
  if (StatePersister* s = sp()) GetCoinsFromVideo(s->CoinsForVideo());
}
