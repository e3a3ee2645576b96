#pragma once
// The autoplayer (--bot). Between runs it presses play, and closes the popups that stand
// in the way (chest, coins panel, a video card, the revive offer). In a run it taps to
// dodge the sharks (BotDodge). It sees the game only as a player would, plus the trace:
// objects by name and tag, where they are, what the state lines say. Everything it does
// runs on session time, so a bot session replays exactly.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "automation/BotDodge.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "session/Pilot.h"

namespace eng {
class Collider2D;
class Engine;
class GameObject;
class TraceSinks;
}

namespace brinewick {

class SessionDriver;

class Bot final : public Pilot {
 public:
  explicit Bot(eng::Engine& engine);
  ~Bot();
  Bot(const Bot&) = delete;
  Bot& operator=(const Bot&) = delete;

  // Before a frame: the presses and taps that frame will see.
  void BeforeFrame() override;
  // After a frame: where the character and the sharks went.
  void AfterFrame() override;

 private:
  struct Track {
    eng::Vec2 position;
    eng::Vec2 half;
    std::optional<eng::Vec2> velocity;  // known from the second sample on
    eng::Ref<eng::Collider2D> collider;  // its trigger, once found on the object itself
    bool seen = false;                   // in this frame's sample
  };

  void OnTraceLine(std::string_view line);
  void PressBetweenRuns(double now);
  void Dodge();
  void ForgetRun();
  void SampleCharacter(eng::GameObject& character, float dt);
  void SampleSharks(float dt);

  eng::Engine& engine_;
  eng::TraceSinks* sinks_;
  int listener_ = 0;
  bool running_ = false;     // the last state line said GameRunning
  bool runStarted_ = false;  // a run-start line since the last sample

  // Between runs.
  std::string candidate_;      // the button the bot means to press
  double candidateSince_ = 0;  // when it became pressable
  double nextPressAt_ = 0;

  // In a run.
  std::optional<eng::Vec2> charPosition_;
  eng::Vec2 charHalf_;
  float charVy_ = 0;     // signed, at the remembered speed; 0 while it stands
  float charSpeed_ = 0;  // the steady speed, once seen
  int stillFrames_ = 0;
  std::optional<float> upperTurn_, lowerTurn_;
  int framesSinceTap_ = 1000;
  int lastSign_ = 0;  // direction of the last clear move: 1 up, -1 down
  eng::Ref<eng::Collider2D> charCollider_;
  std::map<uint64_t, Track> sharks_;  // by instance id
  // Kept across frames so a frame allocates nothing.
  std::vector<eng::GameObject*> found_;
  DodgeScene scene_;
};

// The bot as a pilot of the driver, after any script.
Bot& AddBot(SessionDriver& driver);

}  // namespace brinewick
