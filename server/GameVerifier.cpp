/*
 * Judges a replay in two stages: Inspect decodes it and refuses foreign builds and negative
 * scores, then Verify plays it through a ReplaySession and reports whether the claimed run came
 * out again. The constructor and Verify share one process-wide lock, because both touch the game's
 * global state.
 */
#include "GameVerifier.h"

#include <mutex>

#include "session/ReplaySession.h"
#include "session/SettingsCatalog.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "replay/ReplayFormat.h"

namespace board {
namespace {

// A function-local static is built on first use, and C++ makes that first call thread-safe.
std::mutex& SimulationLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

GameVerifier::GameVerifier() {
  // The session reads the game's settings; a worker asks no time server (a run's clock
  // comes from the replay).
  std::lock_guard<std::mutex> guard(SimulationLock());
  brinewick::DefineSettings();
  eng::Settings::Global().SetCommandLine("time.ntp-servers", "");
}

VerifyResult GameVerifier::Inspect(std::span<const std::uint8_t> bytes) {
  replay::DecodeResult decoded = replay::DecodeReplay(bytes);
  if (!decoded.replay) return {VerifyOutcome::BadFile, 0, decoded.error};
  const replay::Replay& r = *decoded.replay;
  if (r.build != BRINEWICK_VERSION)
    return {VerifyOutcome::ForeignVersion, 0,
            "replay recorded by build " + r.build + ", this board verifies build " + BRINEWICK_VERSION};
  if (r.score < 0) return {VerifyOutcome::BadFile, 0, "negative score"};
  return {VerifyOutcome::Reproduced, 0, {}};
}

VerifyResult GameVerifier::Verify(std::span<const std::uint8_t> bytes) {
  // Reproduced from Inspect only means nothing was refused; no run has been played yet, and its
  // score is 0.
  VerifyResult head = Inspect(bytes);
  if (head.outcome != VerifyOutcome::Reproduced) return head;
  // Inspect has just decoded the same bytes successfully, so there is a replay to dereference.
  replay::Replay claim = *replay::DecodeReplay(bytes).replay;
  std::lock_guard<std::mutex> guard(SimulationLock());
  // A session's own lines (menus, ads, sign-in) are noise in a worker's log; its warnings stay.
  const eng::LogLevel level = eng::Log::StderrLevel();
  // Only ever raises the threshold: a stricter level already set stays.
  if (level < eng::LogLevel::Warning) eng::Log::SetStderrLevel(eng::LogLevel::Warning);
  // Puts the level back on each return path. Locals die in reverse order, so the session goes
  // first, then the level is restored, and the lock is released last.
  struct Restore {
    eng::LogLevel level;
    ~Restore() { eng::Log::SetStderrLevel(level); }
  } restore{level};
  brinewick::ReplaySession play(claim);
  if (!play.Boot()) return {VerifyOutcome::NotReproduced, 0, "the game did not boot to replay it"};
  play.SetStopAtDeath(true);
  while (play.phase() != brinewick::ReplaySession::Phase::Done) play.Step();
  if (play.reproduced()) return {VerifyOutcome::Reproduced, claim.score, {}};
  if (play.score() < 0)
    return {VerifyOutcome::NotReproduced, 0,
            "claimed " + std::to_string(claim.score) + ", the run did not end as recorded"};
  return {VerifyOutcome::NotReproduced, 0,
          "claimed " + std::to_string(claim.score) + " at step " + std::to_string(claim.deathStep) +
              ", replay scores " + std::to_string(play.score()) + " after " + std::to_string(play.runSteps()) +
              " steps"};
}

}  // namespace board
