#pragma once
// Watching a replay in the window: its ReplaySession, stepped at 1x (or 2x, a tap on the
// "REPLAY" banner toggles it), with the banner drawn over the run. Any other tap, or
// Escape, ends it; so does the end of the recorded run. The game it was opened from stays
// frozen meanwhile, and nothing of it changes.
#include <memory>
#include <vector>

#include "window/FixedStepClock.h"
#include "window/FrameBlend.h"
#include "session/ReplaySession.h"
#include "engine/core/Input.h"

namespace eng {
class AudioBackend;
class TraceSinks;
class UiText;
struct ScreenInfo;
}

namespace brinewick {

class ReplayViewer {
 public:
  // Boots the replay's session at this screen and steps its menus up to the run. Null,
  // after a log line, when it cannot be played.
  // sounds: the game's speakers (ReplaySounds keeps the rewards off them), or null.
  // trace: where the replay's own trace lines go (tests); none by default.
  static std::unique_ptr<ReplayViewer> Start(const replay::Replay& r, const eng::ScreenInfo& screen,
                                             eng::AudioBackend* sounds = nullptr, bool muted = false,
                                             eng::TraceSinks* trace = nullptr);

  // One drawn frame: the frame's pointer events and Escape presses, then the steps its
  // real time is worth. False once the viewing is over.
  bool Frame(double realSeconds, const std::vector<eng::PointerEvent>& events, int backs);
  float alpha() const { return clock_.alpha(); }
  FrameBlend& blend() { return blend_; }
  eng::Engine& engine() { return play_->session().engine(); }
  int speed() const { return speed_; }

 private:
  explicit ReplayViewer(std::unique_ptr<ReplaySession> play) : play_(std::move(play)) {}
  void BuildBanner();
  bool OnBanner(eng::Vec2 screenPoint);

  std::unique_ptr<ReplaySession> play_;
  FixedStepClock clock_;
  FrameBlend blend_;
  eng::UiText* label_ = nullptr;
  int speed_ = 1;
};

}  // namespace brinewick
