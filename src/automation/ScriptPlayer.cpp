/*
 * Carries out a parsed script as session time advances. OnClock calls RunDue, which runs actions
 * from next_ onward while they are due; Run passes taps and presses on, switches the engine's
 * paused state or sets quit_, which OnClock returns to its caller. next_ only moves forward, so no
 * action runs twice.
 */
#include "automation/ScriptPlayer.h"

#include <string>

#include "session/Session.h"
#include "session/SessionDriver.h"
#include "session/UiPress.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace brinewick {
namespace {

// Frame times are sums of a fixed dt, so "1.0" may arrive as 0.99999999.
constexpr double kTimeSlack = 1e-6;

std::string Where(const ScriptAction& a) {
  return "Script: line " + std::to_string(a.line) + " (" + ScriptActionName(a.kind) + ")";
}

}  // namespace

ScriptPlayer::ScriptPlayer(eng::Engine& engine, Script script) : engine_(engine), script_(std::move(script)) {}

ScriptPlayer& AddScript(SessionDriver& driver, Script script) {
  return driver.AddPilot<ScriptPlayer>(driver.session().engine(), std::move(script));
}

void ScriptPlayer::RunDue(double now) {
  // One call can run several actions: at now = 1.0 those timed 0.5 and 1.0 both run, while one at
  // 1.1 waits. Testing quit_ each time leaves whatever follows a quit pending.
  while (!quit_ && next_ < script_.actions.size() && script_.actions[next_].time <= now + kTimeSlack)
    Run(script_.actions[next_++]);
}

void ScriptPlayer::Run(const ScriptAction& action) {
  switch (action.kind) {
    case ScriptAction::Kind::Tap: {
      // A tap that falls due during a pause is dropped, not held until the resume.
      if (engine_.applicationPaused()) {
        eng::Log::Info(Where(action) + ": ignored, the application is paused");
        return;
      }
      // The key that acts as a tap: it reaches the field, never the UI. The game
      // traces the tap when it uses it.
      const eng::ScreenInfo& s = engine_.screen();
      engine_.input().InjectTap({s.width / 2.0f, s.height / 2.0f}, true);
      return;
    }
    case ScriptAction::Kind::Press:
      Press(engine_, action.target);
      return;
    case ScriptAction::Kind::Pause:
      SetPaused(action, true);
      return;
    case ScriptAction::Kind::Resume:
      SetPaused(action, false);
      return;
    case ScriptAction::Kind::Quit:
      eng::Log::Info(Where(action) + ": the session ends");
      quit_ = true;
      return;
  }
}

void ScriptPlayer::SetPaused(const ScriptAction& action, bool paused) {
  // Only a real change of state gets past this test, so a repeated pause adds no trace line.
  if (engine_.applicationPaused() == paused) {
    eng::Log::Info(Where(action) + ": ignored, already " + (paused ? "paused" : "running"));
    return;
  }
  eng::Trace::Emit(paused ? "pause" : "resume");
  engine_.SetApplicationPaused(paused);
}

}  // namespace brinewick
