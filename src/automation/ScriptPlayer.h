#pragma once
// Plays a Script against a running engine: before each frame, every action whose time
// has come runs, in order. Taps and presses reach the game through the input queue, so
// they take effect in the next frame's input step.
#include <cstddef>

#include "automation/Script.h"
#include "session/Pilot.h"

namespace eng {
class Engine;
}

namespace brinewick {

class SessionDriver;

class ScriptPlayer final : public Pilot {
 public:
  ScriptPlayer(eng::Engine& engine, Script script);

  bool OnClock(double now) override {
    RunDue(now);
    return quit_;
  }

  // Runs the actions due at session time now (seconds).
  void RunDue(double now);
  bool quitRequested() const { return quit_; }
  // Actions not run yet (the session ended first).
  size_t pending() const { return script_.actions.size() - next_; }

 private:
  void Run(const ScriptAction& action);
  void SetPaused(const ScriptAction& action, bool paused);

  eng::Engine& engine_;
  Script script_;
  size_t next_ = 0;
  bool quit_ = false;
};

// The script as the driver's first pilot.
ScriptPlayer& AddScript(SessionDriver& driver, Script script);

}  // namespace brinewick
