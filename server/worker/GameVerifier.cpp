#include "GameVerifier.h"

#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "replay/ReplayFormat.h"
#include "session/ReplaySession.h"
#include "session/SettingsCatalog.h"

namespace board {
namespace {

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

// The run played again in a session of its own, up to its death: its own settings, and
// a trace nobody reads, so simulations on several threads never meet.
VerifyResult Simulate(const replay::Replay& claim) {
  eng::Settings settings = eng::Settings::Global();
  brinewick::ReplaySession play(claim);
  play.SetSettings(&settings);
  play.SetTrace(nullptr);
  if (!play.Boot()) {
    if (!play.refused().empty()) return {VerifyOutcome::BadFile, 0, "a bad replay: " + play.refused()};
    return {VerifyOutcome::NotReproduced, 0, "the game did not boot to replay it"};
  }
  play.SetStopAtDeath(true);
  while (play.phase() != brinewick::ReplaySession::Phase::Done) play.Step();
  if (play.reproduced()) return {VerifyOutcome::Reproduced, claim.score, {}};
  if (!play.stateMismatch().empty() && play.score() == claim.score)
    return {VerifyOutcome::NotReproduced, 0,
            "claimed " + std::to_string(claim.score) + ", the states differ at " + play.stateMismatch()};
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
  // comes from the replay). Made before any worker thread starts.
  brinewick::DefineSettings();
  eng::Settings::Global().SetCommandLine("time.ntp-servers", "");
}

VerifyResult GameVerifier::Verify(std::span<const std::uint8_t> bytes) {
  VerifyResult head = Inspect(bytes);
  if (head.outcome != VerifyOutcome::Reproduced) return head;
  const replay::Replay claim = *replay::DecodeReplay(bytes).replay;
  QuietSessions quiet;
  return Simulate(claim);
}

}  // namespace board
