#pragma once
// Something that plays a session from outside, frame by frame, as a player would: a
// script, the bot. The session library knows pilots only by this face, so what drives a
// session can change without touching what plays it.
namespace brinewick {

class Pilot {
 public:
  virtual ~Pilot() = default;
  // Every frame at session time now (seconds), the paused ones too; true asks the
  // session to end.
  virtual bool OnClock(double now) {
    (void)now;
    return false;
  }
  // Around a frame that steps.
  virtual void BeforeFrame() {}
  virtual void AfterFrame() {}
};

}  // namespace brinewick
