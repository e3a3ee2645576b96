#pragma once
// When the window's frames stop and start again.
//
// Rules:
// - The window asking to pause (minimised, or without focus) stops the frames at once.
// - Left during a run, the frozen run shows "PAUSED"; on return a countdown of 3, 2, 1
//   (kStepSeconds each, each number popping in) runs before frames start again, and taps
//   given before its end are dropped. Leaving again during the countdown pauses again.
// - Left on the menus, they freeze without an overlay and go on at once on return.
#include "desktop/DesktopOverlay.h"

namespace brinewick {

class PauseGate {
 public:
  static constexpr double kStepSeconds = 0.7;
  static constexpr int kCountFrom = 3;

  enum class State { Running, PausedMenus, PausedRun, Countdown };

  explicit PauseGate(DesktopOverlay* overlay) : overlay_(overlay) {}

  // Once per turn of the window loop with the real time in seconds; true while frames
  // must not run. inRun: a run is being played now.
  bool Hold(bool wantsPause, bool inRun, double now);
  State state() const { return state_; }

 private:
  void Show();

  DesktopOverlay* overlay_;
  State state_ = State::Running;
  double countdownStart_ = 0;
  int shownNumber_ = 0;
  float shownProgress_ = 0;  // into the number shown, 0..1: its pop
};

}  // namespace brinewick
