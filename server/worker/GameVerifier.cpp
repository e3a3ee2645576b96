#include "GameVerifier.h"

#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "replay/ReplayFormat.h"
#include "session/ReplaySession.h"
#include "session/SettingsCatalog.h"

namespace board {
namespace {

// Sessions still share process-wide state (the current platform, the settings, the
// current engine), so simulations take turns. Nothing else keeps them apart: once that
// state is per session, this lock goes and the threads simulate side by side.
std::mutex& SimulationLock() {
  static std::mutex lock;
  return lock;
}

// A session's own lines (menus, ads, sign-in) are noise in a worker's log; its warnings
// stay. Simulations may overlap: the first to start lowers stderr to warnings, the last
// to end puts back the level it found.
std::mutex g_quietMutex;
int g_simulating = 0;
eng::LogLevel g_levelBefore = eng::LogLevel::Info;

struct QuietSessions {
  QuietSessions() {
    std::lock_guard<std::mutex> guard(g_quietMutex);
    if (g_simulating++ > 0) return;
    g_levelBefore = eng::Log::StderrLevel();
    if (g_levelBefore < eng::LogLevel::Warning) eng::Log::SetStderrLevel(eng::LogLevel::Warning);
  }
  ~QuietSessions() {
    std::lock_guard<std::mutex> guard(g_quietMutex);
    if (--g_simulating == 0) eng::Log::SetStderrLevel(g_levelBefore);
  }
};

// The run played again in a session of its own, up to its death.
VerifyResult Simulate(const replay::Replay& claim) {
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

}  // namespace

GameVerifier::GameVerifier() {
  // The session reads the game's settings; a worker asks no time server (a run's clock
  // comes from the replay).
  std::lock_guard<std::mutex> guard(SimulationLock());
  brinewick::DefineSettings();
  eng::Settings::Global().SetCommandLine("time.ntp-servers", "");
}

VerifyResult GameVerifier::Verify(std::span<const std::uint8_t> bytes) {
  VerifyResult head = Inspect(bytes);
  if (head.outcome != VerifyOutcome::Reproduced) return head;
  const replay::Replay claim = *replay::DecodeReplay(bytes).replay;
  QuietSessions quiet;
  std::lock_guard<std::mutex> guard(SimulationLock());
  return Simulate(claim);
}

}  // namespace board
