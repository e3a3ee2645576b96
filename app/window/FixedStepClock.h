#pragma once
// The window's one simulation clock: real frame time in, whole 1/60 s steps out, the
// remainder carried to the next frame. A long stall (a drag of the window, a debugger)
// is not caught up: at most kMaxStepsPerFrame steps run, and the rest is dropped.
namespace brinewick {

class FixedStepClock {
 public:
  static constexpr double kStep = 1.0 / 60.0;
  static constexpr int kMaxStepsPerFrame = 8;

  // Adds a frame's real time; returns how many steps to run now.
  int Advance(double realSeconds);
  // How far past the last step the frame is, in steps: [0, 1).
  float alpha() const { return float(carry_ / kStep); }
  // Time away (a pause) is not play: start afresh.
  void Reset() { carry_ = 0; }

 private:
  double carry_ = 0;
};

}  // namespace brinewick
