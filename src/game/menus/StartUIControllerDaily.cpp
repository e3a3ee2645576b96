// The daily challenge on the start screen: DAILY goes into today's challenge and starts
// its run; after it, Play plays the daily again and the same button, now ENDLESS, leads
// back to the endless mode.
#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "game/menus/StartUIController.h"
#include "game/presentation/MyDebug.h"
#include "game/state/DailyChallenge.h"

void StartUIController::DailyButtonPressed() {
  DailyChallenge& daily = gameObject().engine().System<DailyChallenge>();
  if (daily.on()) {
    daily.Leave();
    ShowDailyMode();
    eng::Trace::Emit("mode").Add("value", "endless");
    return;
  }
  if (_playButtonDisabled) {
    MyDebug::Log("UI: Daily button pressed while Play is disabled, ignored");
    return;
  }
  daily.Enter();
  ShowDailyMode();
  eng::Trace::Emit("mode").Add("value", "daily").Add("day", daily.day());
  PlayButtonPressed();
  if (!_playButtonDisabled) {  // the press was refused (a popup on top): no daily either
    daily.Leave();
    ShowDailyMode();
  }
}

void StartUIController::ShowDailyMode() {
  const DailyChallenge& daily = gameObject().engine().System<DailyChallenge>();
  if (eng::UiText* t = _dailyButtonText.Get()) {
    t->fontSize = daily.on() ? 28.0f : 40.0f;  // the longer word in the same circle
    t->SetText(daily.on() ? "ENDLESS" : "DAILY");
  }
  if (eng::GameObject* tag = _dailyTag.Get()) tag->SetActive(daily.on());
  if (eng::UiText* t = _dailyTagText.Get(); t && daily.on()) t->SetText("DAILY  " + daily.day());
}
