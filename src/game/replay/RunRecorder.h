#pragma once
// Records every run of its engine as a Replay, and plays one back in a session made for
// it. The game manager tells it when a run starts, taps, pauses and ends; it takes the
// state the run starts from at that first moment (mid-frame, before the run reads any
// of it), so a played-back run starts from the very same bits.
//
// Rules:
// - Steps count engine frames from the run's first (step 0); a tap belongs to the step
//   whose frame consumed it, a pause to the last step before it.
// - A finished run is kept in memory (lastRun) and, when recording, written to the data
//   folder's replays/ (ReplayFiles). A played-back run writes nothing.
// - A recorded run that beats the best it started from goes to the global board when one
//   is set (the platform's BoardClient queues it durably and sends it in the background).
// - At the end of every whole second of a run (step 60, 120, ...; in step 6 of the frame,
//   after the tweens and animators) the simulation's state is hashed into the run.
// - Playing, the run that starts next is the replay's: Apply overwrites the clocks, the
//   generator, the counters and the carry-over with the recorded ones, and the run keeps
//   the replay's day and seed.
// - In daily mode (DailyChallenge) a live run starts from the day's start: the live state
//   captured, replay::ApplyDailyStart over it, applied. A daily run that beats the day's
//   best on the same seed goes to the day's board (while it is open); an endless run to
//   the global board as before. The clock is set with Engine::SetClock, so what was
//   pending keeps its time left.
#include <functional>
#include <optional>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "replay/Replay.h"

namespace eng {
class Engine;
}
class MainGameManager;

namespace replay {

class RunRecorder : public eng::EngineSystem {
 public:

  static constexpr int kFrameOrder = 1000;  // after everything else that moves in step 6

  explicit RunRecorder(eng::Engine& engine) : engine_(engine) {}
  void OnAnimate(const eng::Time& time) override;

  // ---- from the game manager
  void RunStarting(MainGameManager& gm);
  void Tapped();
  void Paused(bool paused);
  void RunEnded(int score);

  // ---- for the runner
  // The next run plays this one back, and nothing is written.
  void PlayBack(const Replay& r) { playing_ = r; }
  const Replay* playing() const { return playing_ ? &*playing_ : nullptr; }
  bool inRun() const { return inRun_; }
  // The step the next frame will be (the run's step count so far); -1 out of a run.
  int64_t nextStep() const;
  bool runFinished() const { return finished_; }
  const std::optional<Replay>& lastRun() const { return lastRun_; }
  // The run so far (its states up to the last whole second); null out of a run.
  const Replay* current() const { return current_ ? &*current_ : nullptr; }
  // The simulation's state now, as a whole second of a run records it.
  StateHash HashState() const;
  uint32_t bootSeed = 0;  // the session's seed, kept with each run
  // Whether finished runs go to the data folder (on unless a session turns it off).
  void SetWriting(bool on) { writing_ = on; }
  // A player asked to watch a run (the end screen's or the board's button): the window
  // takes the request and plays it in a session of its own.
  void RequestWatch(Replay r) { watchRequest_ = std::move(r); }
  std::optional<Replay> TakeWatchRequest() {
    std::optional<Replay> r = std::move(watchRequest_);
    watchRequest_.reset();
    return r;
  }
  // Called with every finished run, after it was written.
  std::function<void(const Replay&)> onRunFinished;

 private:
  // live: a daily start over a player's session (their remote values stay in place).
  void Apply(const Replay& r, MainGameManager& gm, bool live);
  Replay Capture(MainGameManager& gm) const;

  eng::Engine& engine_;
  eng::Ref<MainGameManager> gm_;
  std::optional<Replay> playing_;
  std::optional<Replay> current_;
  std::optional<Replay> lastRun_;
  std::optional<Replay> watchRequest_;
  int64_t startFrame_ = 0;
  bool inRun_ = false;
  bool finished_ = false;
  bool writing_ = true;
  bool playedOnce_ = false;
  int64_t pausedAfter_ = -1;
};

}  // namespace replay
