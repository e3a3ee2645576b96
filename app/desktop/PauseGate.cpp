/*
 * Steps a small state machine once per Hold call, works out the countdown number from the time
 * passed in, and pushes the result to the overlay, if there is one.
 */
#include "desktop/PauseGate.h"

#include <cmath>

namespace brinewick {

bool PauseGate::Hold(bool wantsPause, bool inRun, double now) {
  switch (state_) {
    case State::Running:
      if (wantsPause) state_ = inRun ? State::PausedRun : State::PausedMenus;
      break;
    case State::PausedMenus:
      if (!wantsPause) state_ = State::Running;
      break;
    case State::PausedRun:
      if (!wantsPause) {
        state_ = State::Countdown;
        countdownStart_ = now;
      }
      break;
    case State::Countdown:
      if (wantsPause) state_ = State::PausedRun;
      else if (now - countdownStart_ >= kStepSeconds * kCountFrom) state_ = State::Running;
      break;
  }
  shownNumber_ = 0;
  shownProgress_ = 0;
  if (state_ == State::Countdown) {
    // With steps of 0.7 seconds, 0.8 seconds in gives 1.14 steps: one is done, so 2 is shown with
    // progress 0.14.
    const double steps = (now - countdownStart_) / kStepSeconds;
    int done = int(std::floor(steps));
    shownNumber_ = kCountFrom - done;
    shownProgress_ = float(steps - done);
  }
  Show();
  return state_ != State::Running;
}

void PauseGate::Show() {
  if (!overlay_) return;
  overlay_->ShowPaused(state_ == State::PausedRun);
  overlay_->ShowCountdown(shownNumber_, shownProgress_);
}

}  // namespace brinewick
