#pragma once
// A replay played back: a session of its own on a throwaway data folder (ScratchFolder,
// so watching saves nothing), whose menus are stepped until play can be pressed; the run that starts
// then is the recorded one (RunRecorder::PlayBack restores its first moment), fed the
// recorded taps and pauses at their steps.
//
// The way through the menus is fixed and its own, so nothing that plays for a player
// (the bot) can change what verifies: the menus settle for 3 s (what a launch starts by
// itself, the music, stays out of the run), then PlayButton is pressed through the UI as
// a tap, again every 0.6 s while it stays pressable and no run has started. A fresh
// returning player's start screen has nothing over Play; should play never start within
// a minute, the replay is Done without a run.
//
// Phases: Menus (up to the press of play), Run (to the death), After (the death sequence
// up to the end-of-run screen), Done. Each Step is one fixed 1/60 s frame.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Trace.h"
#include "session/ScratchFolder.h"
#include "session/Session.h"
#include "replay/Replay.h"

namespace brinewick {

class ReplaySession {
 public:
  enum class Phase { Menus, Run, After, Done };

  explicit ReplaySession(replay::Replay replay, std::string remoteConfigFile = {});
  ~ReplaySession();
  ReplaySession(const ReplaySession&) = delete;
  ReplaySession& operator=(const ReplaySession&) = delete;

  // Before Boot: where the replay's trace lines go (the process's by default; null:
  // nowhere) and the settings it reads (the process's by default).
  void SetTrace(eng::TraceSinks* trace) { trace_ = trace; }
  void SetSettings(eng::Settings* settings) { settings_ = settings; }
  // False (and a log line) when the session does not boot; refused() tells a replay
  // out of bounds (ReplayBounds.h, nothing run) from a session that failed.
  bool Boot();
  const std::string& refused() const { return refused_; }
  void Step();
  // Steps up to the first frame of the run (or Done when it never starts).
  void StepToRun();
  // Whether the run ends after its death sequence (watching) or at the death (verifying).
  void SetStopAtDeath(bool stop) { stopAtDeath_ = stop; }

  Phase phase() const { return phase_; }
  // The recorded score and death step were reached, through the recorded states;
  // meaningful from After on.
  bool reproduced() const { return reproduced_; }
  int score() const { return score_; }
  // The first whole second whose state differs from the recorded one, and how, as
  // "second 12: bodies, score 5 (recorded 4)"; empty while they agree.
  const std::string& stateMismatch() const { return mismatch_; }
  int64_t runSteps() const { return runSteps_; }
  const replay::Replay& replay() const { return replay_; }
  Session& session() { return *session_; }

 private:
  void StepMenus();
  void StepRun();
  void CompareStates(const replay::Replay& played);

  replay::Replay replay_;
  std::string remoteConfigFile_;
  std::unique_ptr<ScratchFolder> scratch_;
  std::string refused_;
  std::string mismatch_;
  eng::TraceSinks* trace_ = &eng::Trace::Process();
  eng::Settings* settings_ = nullptr;
  std::unique_ptr<Session> session_;
  Phase phase_ = Phase::Menus;
  bool stopAtDeath_ = false;
  bool reproduced_ = false;
  int score_ = -1;
  int64_t menuSteps_ = 0;
  int64_t nextPressStep_ = 0;
  int64_t runSteps_ = 0;
  int64_t afterSteps_ = 0;
  size_t nextTap_ = 0;
  size_t nextPause_ = 0;
  size_t compared_ = 0;  // seconds found equal so far
};

}  // namespace brinewick
