// The free gift: its trusted-time timer, the gift button's looks, the chest offers and
// the chest reminders scheduled on pause.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "game/gameplay/Constants.h"
#include "game/menus/ChestNodeController.h"
#include "game/menus/StartUIController.h"
#include "game/presentation/AdsManager.h"
#include "game/presentation/MyDebug.h"
#include "game/state/StatePersister.h"
#include "game/state/TimeManager.h"

namespace {

// StartRoutine, IsRoutineRunning and StopRoutine all use this name, so UpdateGift can keep a
// single blink and end it.
constexpr std::string_view kBlinkRoutine = "GiftButtonColorAnimateCorutine";
constexpr eng::Color kBlinkYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};

// The gift period from the remote values; a period of nothing would never count down.
int GiftPeriod(const StatePersister* s) {
  int period = s ? s->TimeToGift() : Constants::kTimeToGiftDefaultValue;
  if (period < 1) {
    MyDebug::Log("UI: Gift period " + std::to_string(period) + " is not positive, using 1 s");
    period = 1;
  }
  return period;
}

}  // namespace

std::string StartUIController::TimeText(int seconds) {
  if (seconds < 0) seconds = 0;
  char buf[32];
  // Hours are not wrapped into days: 3725 s gives 01:02:05 and 90000 s gives 25:00:00.
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
  return buf;
}

void StartUIController::CheckFreeGift() {
  ZT::TimeManager* tm = ZT::TimeManager::Instance();
  int period = GiftPeriod(sp());
  // Without a time manager the wait starts from the full period. Zero or less means the gift is
  // due.
  _timeToGift = float(tm ? tm->FireTimeWithTimeInterval(period, Constants::kTMLocalFreeGiftKey) : period);
  if (_timeToGift <= 0)
    GiftReady();
  else
    UpdateGift();
}

void StartUIController::CheckFreeGift(ZT::TimeManager*) { CheckFreeGift(); }

void StartUIController::Update() {
  // A countdown that has ended stays at 0 and returns here, so this method raises GiftReady once
  // per countdown.
  if (_timeToGift <= 0) return;
  _timeToGift -= gameObject().engine().time().deltaTime;
  if (_timeToGift <= 0) {
    _timeToGift = 0;
    GiftReady();
  }
  // Adding a half before rounding shows a started second as a whole one: 4.2 s left becomes 4.7
  // and shows 5, 0.3 s becomes 0.8 and shows 1. The text and the event then change about once a
  // second, not each frame.
  int shown = int(std::nearbyint(_timeToGift + 0.5f));
  if (shown != _timeToGiftInt && _timeToGift > 0) {
    UpdateGiftTimer(shown);
    OnGiftTimerUpdate.Invoke(_timeToGiftInt);
  }
}

void StartUIController::UpdateGiftTimer(int time) {
  if (time < 0) time = 0;
  _timeToGiftInt = time;
  if (eng::UiText* t = _giftButtonTimeText.Get()) t->SetText(TimeText(time));
}

int StartUIController::SecondsLeftShown() const {
  // A negative _timeToGiftInt falls back to the running countdown rounded up, so 12.3 s gives 13;
  // UpdateGiftTimer itself never stores a negative.
  return _timeToGiftInt >= 0 ? _timeToGiftInt : int(std::ceil(std::max(0.0f, _timeToGift)));
}

void StartUIController::GiftReady() {
  bool was = _giftReady;
  _giftReady = true;
  // The trace marks only the change to ready, while OnGiftReady goes out on each call, for example
  // when CheckFreeGift finds the gift still due after a pause.
  if (!was) eng::Trace::Emit("gift-ready");
  OnGiftReady.Invoke();
  UpdateGift();
}

void StartUIController::UpdateGift() {
  if (eng::GameObject* ready = _giftButtonReadyNode.Get()) ready->SetActive(_giftReady);
  if (eng::GameObject* wait = _giftButtonWaitNode.Get()) wait->SetActive(!_giftReady);
  if (_giftReady) {
    // UpdateGift can run again while the gift is ready, and a second blink would fight the first
    // over the colour.
    if (!IsRoutineRunning(kBlinkRoutine)) StartRoutine(GiftButtonColorAnimateCorutine(), std::string(kBlinkRoutine));
  } else {
    StopRoutine(kBlinkRoutine);
    // The blink may be stopped in its yellow second, so white is put back by hand.
    if (eng::UiImage* bg = _giftButtonBgImage.Get()) bg->SetColor(eng::Color::White());
  }
}

eng::Routine StartUIController::GiftButtonColorAnimateCorutine() {
  while (true) {
    if (eng::UiImage* bg = _giftButtonBgImage.Get()) bg->SetColor(kBlinkYellow);
    co_await eng::seconds(1);
    if (eng::UiImage* bg = _giftButtonBgImage.Get()) bg->SetColor(eng::Color::White());
    co_await eng::seconds(1);
  }
}

void StartUIController::GiftButtonPressed() {
  ChestNodeController* chest = _chestNodeController.Get();
  eng::GameObject* button = _giftButton.Get();
  if (!chest || !button || !button->activeInHierarchy() || chest->isOpen()) {
    MyDebug::Log("UI: Gift button pressed while not shown, ignored");
    return;
  }
  PlayPopupSound();
  chest->Open();
  if (_giftReady)
    chest->SwitchToGiftAvailable();
  else
    chest->SwitchToGiftOnTimerAndOnlyVideo(SecondsLeftShown());
}

void StartUIController::ShowChestAfterGame() {
  StatePersister* s = sp();
  ZT::AdsManager* ads = ZT::AdsManager::Instance();
  ChestNodeController* chest = _chestNodeController.Get();
  if (chest && s && ads && ads->IsRewardedAdAvailable() && s->CanShowVideoToday()) {
    eng::Trace::Emit("chest-offer");
    chest->Open();
    chest->SwitchToContinueAfterGame();
    return;
  }
  MyDebug::Log("Chest: No video to offer after the run");
  if (s) s->canContinueShowEndGameScreen = true;
}

void StartUIController::GiftClaimed(bool resetTimer) {
  StatePersister* s = sp();
  _timeToGift = float(GiftPeriod(s));
  // Must be cleared before UpdateGift, which reads it to swap the nodes and stop the blink.
  _giftReady = false;
  if (resetTimer) {
    MyDebug::Log("UI: Resetting gift timer");
    // Resets the stamp under the key that CheckFreeGift asks about; without this the full period
    // set above lasts just until the next CheckFreeGift works the wait out again.
    if (ZT::TimeManager* tm = ZT::TimeManager::Instance()) tm->ResetTimeStampForKey(Constants::kTMLocalFreeGiftKey, 0);
  }
  UpdateGift();
  UpdateSkinsNotif();
  if (s && !s->NotificationsAsked()) {
    s->AskForNotifications();
    s->SetNotificationsAsked(true);
  }
  if (s) s->SaveSettings();
  eng::Trace::Emit("gift-claimed");
}

void StartUIController::OnApplicationPause(bool paused) {
  if (!paused) {
    CheckFreeGift();
    return;
  }
  StatePersister* s = sp();
  if (_giftReady || !s) return;
  int left = SecondsLeftShown();
  s->SetChestNotification(left);
  // The second reminder is for the gift after this one: with 600 s left and a period of 3600 s the
  // two are set for 600 and 4200.
  s->SetChestNotification(left + GiftPeriod(s));
}
