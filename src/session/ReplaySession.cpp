#include "session/ReplaySession.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"
#include "engine/core/Trace.h"
#include "game/gameplay/Toolbox.h"
#include "game/replay/RunRecorder.h"
#include "game/state/StatePersister.h"
#include "game/state/TimeManager.h"
#include "replay/SimulationId.h"
#include "services/PrefsStore.h"
#include "session/ReplayBounds.h"
#include "session/UiPress.h"

namespace brinewick {
namespace {

constexpr double kDt = 1.0 / 60.0;
// A fresh session reaches a pressable play within seconds; past this the run never comes.
constexpr int64_t kMaxMenuSteps = 60 * 60;
// The menus settle first: what a fresh launch starts on its own in its first seconds (the
// music) must not land in the run.
constexpr int64_t kSettleSteps = 60 * 3;
// After the recorded death this many steps more, should the played run outlive it.
constexpr int64_t kOvertimeSteps = 60 * 10;
// A press of play that started nothing is tried again after this.
constexpr int64_t kPressRetrySteps = 36;
// The death sequence up to the end-of-run screen is about 1.3 s.
constexpr int64_t kMaxAfterSteps = 60 * 5;

}  // namespace

ReplaySession::ReplaySession(replay::Replay replay, std::string remoteConfigFile)
    : replay_(std::move(replay)), remoteConfigFile_(std::move(remoteConfigFile)) {}

ReplaySession::~ReplaySession() {
  session_.reset();  // before its folder goes
  scratch_.reset();
}

bool ReplaySession::Boot() {
  refused_ = ReplayOutOfBounds(replay_);
  if (!refused_.empty()) return false;  // the caller says why, in its one line
  if (replay_.simulation != replay::kSimulationId)
    eng::Log::Warning("Replay: recorded by simulation " + replay_.simulation + ", played by " +
                      replay::kSimulationId + "; it may not play the same");
  scratch_ = std::make_unique<ScratchFolder>();
  const std::string& dataDir = scratch_->path();
  if (dataDir.empty()) return false;
  std::string remote = remoteConfigFile_;
  if (remote.empty()) {
    // No asking time servers: the trusted time is no part of a run, and the question
    // would block the first frames.
    remote = dataDir + "/replay-remote.json";
    const std::string values = nlohmann::json{{std::string(ZT::TimeManager::kUseServerTime), false}}.dump();
    std::string why;
    if (!eng::SafeFile::Replace(remote, values, why))
      eng::Log::Warning("Replay: cannot write " + remote + ": " + why);
  }
  SessionConfig config{dataDir, replay_.bootSeed, remote};
  config.settings = settings_;
  config.trace = trace_;
  session_ = std::make_unique<Session>(std::move(config));
  if (!session_->Boot()) return false;
  eng::Engine& engine = session_->engine();
  eng::Engine::Scope scope(engine);
  replay::RunRecorder& recorder = engine.System<replay::RunRecorder>();
  recorder.SetWriting(false);
  recorder.PlayBack(replay_);
  // Not a first launch: the menus as a returning player sees them.
  svc::PrefsStore& store = *session_->platform().prefs;
  store.SetBool(StatePersister::kFirstStartPrefsKey, false);
  store.SetBool(StatePersister::kWasFirstStartPrefsKey, true);
  return true;
}

void ReplaySession::StepToRun() {
  while (phase_ == Phase::Menus) Step();
}

void ReplaySession::Step() {
  if (phase_ == Phase::Done) return;
  eng::Engine& engine = session_->engine();
  eng::Engine::Scope scope(engine);
  switch (phase_) {
    case Phase::Menus: StepMenus(); break;
    case Phase::Run: StepRun(); break;
    case Phase::After:
      session_->Frame(kDt);
      if (++afterSteps_ > kMaxAfterSteps || engine.Find("EndGameNode")) phase_ = Phase::Done;
      break;
    case Phase::Done: break;
  }
}

void ReplaySession::StepMenus() {
  eng::Engine& engine = session_->engine();
  if (menuSteps_ >= kSettleSteps && menuSteps_ >= nextPressStep_ && CheckPress(engine, "PlayButton").ok()) {
    Press(engine, "PlayButton");
    nextPressStep_ = menuSteps_ + kPressRetrySteps;
  }
  session_->Frame(kDt);
  if (engine.System<replay::RunRecorder>().inRun()) {
    phase_ = Phase::Run;  // from here on only the recorded taps
  } else if (++menuSteps_ > kMaxMenuSteps) {
    eng::Log::Warning("Replay: the run never started");
    phase_ = Phase::Done;
  }
}

void ReplaySession::StepRun() {
  eng::Engine& engine = session_->engine();
  replay::RunRecorder& recorder = engine.System<replay::RunRecorder>();
  const int64_t step = recorder.nextStep();
  // A pause recorded after the step before this one: to the background and back, with
  // the clock where it was on return.
  while (nextPause_ < replay_.pauses.size() && int64_t(replay_.pauses[nextPause_].step) < step) {
    engine.SetApplicationPaused(true);
    engine.time().realtimeSinceStartup = replay_.pauses[nextPause_].resumedAt;
    engine.SetApplicationPaused(false);
    ++nextPause_;
  }
  while (nextTap_ < replay_.taps.size() && int64_t(replay_.taps[nextTap_]) < step) ++nextTap_;  // missed
  if (nextTap_ < replay_.taps.size() && int64_t(replay_.taps[nextTap_]) == step) {
    const eng::ScreenInfo& s = engine.screen();
    engine.input().InjectTap({s.width / 2.0f, s.height / 2.0f}, true);
    ++nextTap_;
  }
  session_->Frame(kDt);
  ++runSteps_;
  if (const replay::Replay* run = recorder.current(); run && mismatch_.empty()) CompareStates(*run);
  if (recorder.runFinished()) {
    const replay::Replay& run = *recorder.lastRun();
    if (mismatch_.empty()) CompareStates(run);
    score_ = run.score;
    reproduced_ = run.score == replay_.score && run.deathStep == replay_.deathStep && mismatch_.empty();
    phase_ = stopAtDeath_ ? Phase::Done : Phase::After;
  } else if (step > int64_t(replay_.deathStep) + kOvertimeSteps) {
    eng::Log::Warning("Replay: the run outlived its recorded death; stopped");
    phase_ = Phase::Done;
  }
}

void ReplaySession::CompareStates(const replay::Replay& played) {
  const size_t n = std::min(played.seconds.size(), replay_.seconds.size());
  for (size_t i = compared_; i < n; ++i) {
    const replay::StateHash& a = played.seconds[i];
    const replay::StateHash& b = replay_.seconds[i];
    if (a == b) continue;
    std::string what;
    auto add = [&what](const std::string& part) { what += (what.empty() ? "" : ", ") + part; };
    if (a.bodies != b.bodies) add("bodies");
    if (a.random != b.random) add("generator");
    if (a.score != b.score) add("score " + std::to_string(a.score) + " (recorded " + std::to_string(b.score) + ")");
    if (a.coins != b.coins) add("coins " + std::to_string(a.coins) + " (recorded " + std::to_string(b.coins) + ")");
    mismatch_ = "second " + std::to_string(i + 1) + ": " + what;
    return;
  }
  compared_ = n;
}

}  // namespace brinewick
