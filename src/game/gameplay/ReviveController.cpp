/*
 * Runs the offer to revive, paid with coins or a watched video, against a countdown. OnEnable
 * clears the result flags in StatePersister and starts the countdown; each outcome ends in Close,
 * which hides the panel and sets the flags. _waiting names the detour (coins panel or video) whose
 * result is awaited, and _canAnimate holds the countdown meanwhile, so a detour that brings
 * nothing lets it go on from where it stopped. Results that arrive when the offer is closed or not
 * waiting for them are ignored.
 */
#include "game/gameplay/ReviveController.h"

#include <algorithm>
#include <string>

#include "engine/core/Trace.h"
#include "game/gameplay/Toolbox.h"
#include "game/menus/StartUIController.h"
#include "game/presentation/AdsManager.h"
#include "game/presentation/MyDebug.h"
#include "game/presentation/SoundManager.h"
#include "game/state/StatePersister.h"

namespace {
constexpr std::string_view kTickOp = "UpdateCircleAnimation";
constexpr std::string_view kNoThanxOnOp = "NoThanxOn";
}  // namespace

SoundManager* ReviveController::sm() const {
  Toolbox* tb = Toolbox::Instance();
  return tb ? tb->soundManager.Get() : nullptr;
}

void ReviveController::Awake() {
  if (Toolbox* tb = Toolbox::Instance()) _sp = tb->statePersister;
  RegisterOperation(std::string(kTickOp), [this] { UpdateCircleAnimation(); });
  RegisterOperation(std::string(kNoThanxOnOp), [this] { NoThanxOn(); });
  RegisterOperation("NoThanxPressed", [this] { NoThanxPressed(); });
  RegisterOperation("ContinueCoinsPressed", [this] { ContinueCoinsPressed(); });
  RegisterOperation("ContinueVideoPressed", [this] { ContinueVideoPressed(); });
}

void ReviveController::OnEnable() {
  // Numbers this opening, so a video started in an earlier one can be told apart when it ends.
  ++_opening;
  eng::Trace::Emit("panel-open").Add("name", "revive");
  if (SoundManager* sound = sm()) sound->PlayPopupSound();
  if (StartUIController* ui = _uiController.Get())
    _coinsListener = ui->OnCoinsShopClosed.Add([this] { OnCoinsShopClosed(); }, this);
  // The flags describe this offer from now on.
  if (StatePersister* sp = _sp.Get()) {
    sp->canContinueAfterRevive = false;
    sp->reviveSuccessful = false;
  }
  if (eng::UiText* t = _coinsText.Get()) t->SetText(std::to_string(Price()));
  _canAnimate = true;
  _waiting = Waiting::Nothing;
  NoThanxOff();
  Invoke(kNoThanxOnOp, kWaitNoThanxTime);
  StartCircleAnimation();
}

void ReviveController::OnDisable() {
  if (StartUIController* ui = _uiController.Get()) ui->OnCoinsShopClosed.Remove(_coinsListener);
  _coinsListener = 0;
  // Invocations outlive deactivation: a late NoThanxOn would cut the next opening's delay.
  CancelInvoke();
  _waiting = Waiting::Nothing;
  eng::Trace::Emit("panel-close").Add("name", "revive");
}

// A negative setting counts as 0, and so does a lack of state; SpendCoinsToReviveAndClose still
// refuses to act without state.
int ReviveController::Price() const {
  StatePersister* sp = _sp.Get();
  return sp ? std::max(0, sp->CoinsForRevive()) : 0;
}

bool ReviveController::IsOpenFor(const char* what) const {
  if (isOpen()) return true;
  MyDebug::Log(std::string("RC: ") + what + " while the offer is closed, ignored");
  return false;
}

// ---- countdown -------------------------------------------------------------------

void ReviveController::StartCircleAnimation() {
  if (eng::UiImage* circle = _circleImage.Get()) circle->SetFillAmount(1);
  _timeLeft = kWaitTime;
  CancelInvoke(kTickOp);
  // The first step is taken at once, so the circle drops by one period right away. That step can
  // already decline the offer if kWaitTime is no longer than a period, hence the isOpen check
  // before repeating.
  UpdateCircleAnimation();
  if (isOpen()) InvokeRepeating(kTickOp, kAnimationUpdatePeriod, kAnimationUpdatePeriod);
}

void ReviveController::UpdateCircleAnimation() {
  if (!_canAnimate || !isOpen()) return;
  // Counts ticks of a fixed length, not measured time, so the ticks skipped while _canAnimate is
  // false cost the player nothing.
  _timeLeft -= kAnimationUpdatePeriod;
  if (eng::UiImage* circle = _circleImage.Get()) circle->SetFillAmount(_timeLeft / kWaitTime);
  if (_timeLeft <= 0) Decline();
}

void ReviveController::NoThanxOff() {
  if (eng::UiButton* b = _noThanxButton.Get()) b->SetInteractable(false);
  if (eng::GameObject* t = _noThanxText.Get()) t->SetActive(false);
}

void ReviveController::NoThanxOn() {
  if (eng::UiButton* b = _noThanxButton.Get()) b->SetInteractable(true);
  if (eng::GameObject* t = _noThanxText.Get()) t->SetActive(true);
}

// ---- outcomes --------------------------------------------------------------------

void ReviveController::NoThanxPressed() {
  if (!IsOpenFor("Decline pressed")) return;
  // This handler is also a registered operation, so the button's state is checked here and not
  // left to the button.
  if (eng::UiButton* b = _noThanxButton.Get(); b && !b->interactable()) {
    MyDebug::Log("RC: Decline pressed before it is offered, ignored");
    return;
  }
  Decline();
}

void ReviveController::Decline() {
  if (SoundManager* sound = sm()) sound->PlayButtonSound();
  Close(false);
}

void ReviveController::Close(bool revived) {
  gameObject().SetActive(false);
  if (StatePersister* sp = _sp.Get()) {
    // Set after the panel is hidden, so code that waits on canContinueAfterRevive finds it gone;
    // both flags change in the same call.
    sp->canContinueAfterRevive = true;
    sp->reviveSuccessful = revived;
  }
}

void ReviveController::ContinueCoinsPressed() {
  if (!IsOpenFor("Coins pressed")) return;
  if (_waiting != Waiting::Nothing) {
    MyDebug::Log("RC: Coins pressed while waiting, ignored");
    return;
  }
  if (SoundManager* sound = sm()) sound->PlayButtonSound();
  StatePersister* sp = _sp.Get();
  if (sp && sp->TotalCoins() >= Price()) {
    SpendCoinsToReviveAndClose();
    return;
  }
  StartUIController* ui = _uiController.Get();
  if (!ui) {
    MyDebug::Log("RC: Not enough coins and no coins panel to get more");
    return;
  }
  _canAnimate = false;
  // Set before OpenCoins, so a close reported during that call would already be matched to this
  // offer.
  _waiting = Waiting::CoinsPanel;
  ui->OpenCoins();
}

// Enough coins now pay at once, without a second press; with a price of 100, coming back with 99
// only resumes the held countdown.
void ReviveController::OnCoinsShopClosed() {
  // Only the panel this offer opened decides anything.
  if (!isOpen() || _waiting != Waiting::CoinsPanel) return;
  _waiting = Waiting::Nothing;
  StatePersister* sp = _sp.Get();
  if (sp && sp->TotalCoins() >= Price())
    SpendCoinsToReviveAndClose();
  else
    _canAnimate = true;
}

void ReviveController::SpendCoinsToReviveAndClose() {
  StatePersister* sp = _sp.Get();
  if (!sp || !isOpen()) return;
  int price = Price();
  int total = sp->TotalCoins();
  if (total < price) {
    MyDebug::Log("RC: " + std::to_string(total) + " coins are short of " + std::to_string(price) + ", not paid");
    return;
  }
  // The new total is stored and saved before Close reports the revive, so the result flags never
  // run ahead of the payment.
  sp->SetTotalCoins(total - price);
  sp->SaveSettings();
  StartUIController* ui = _uiController.Get();
  if (ui) ui->SpendCoins(price);  // counts the saved total down on the coin counter
  Close(true);
  if (ui) ui->ShowBackCounter();
}

void ReviveController::ContinueVideoPressed() {
  if (!IsOpenFor("Video pressed")) return;
  if (_waiting != Waiting::Nothing) {
    MyDebug::Log("RC: Video pressed while waiting, ignored");
    return;
  }
  _canAnimate = false;
  if (SoundManager* sound = sm()) sound->PlayButtonSound();
  ZT::AdsManager* ads = ZT::AdsManager::Instance();
  eng::Ref<ReviveController> self(this);
  // Copied into the callback: if the video began in opening 3 and the offer has since been
  // reopened as 4, its result is dropped.
  uint64_t opening = _opening;
  // Must precede StartRewardedAd, since OnVideoEnd ignores a result unless _waiting is already
  // Video.
  _waiting = Waiting::Video;
  bool started = ads && ads->IsRewardedAdAvailable() &&
                 ads->StartRewardedAd(
                     [self, opening](bool viewed) {
                       ReviveController* rc = self.Get();
                       if (rc && rc->_opening == opening) rc->OnVideoEnd(viewed);
                     },
                     "revive");
  if (!started) {
    MyDebug::Log("RC: No video available");
    _waiting = Waiting::Nothing;
    _canAnimate = true;
  }
}

void ReviveController::OnVideoEnd(bool result) {
  MyDebug::Log("RC: Video ended");
  if (!isOpen() || _waiting != Waiting::Video) {
    MyDebug::Log("RC: Video ended for an offer no longer waiting for it, ignored");
    return;
  }
  _waiting = Waiting::Nothing;
  if (!result) {
    // A video not viewed to the end only resumes the countdown; coins and video can both be chosen
    // again.
    _canAnimate = true;
    return;
  }
  MyDebug::Log("RC: Video viewed successfully");
  Close(true);
  if (StartUIController* ui = _uiController.Get()) ui->ShowBackCounter();
}
