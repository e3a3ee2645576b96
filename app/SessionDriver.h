#pragma once
// Drives a booted Session frame by frame at a fixed dt, with what the options asked for:
// a script, the bot, the run tally behind --runs and --report.
//
// Per frame: the script's due actions, then the bot, then the frame. While the
// application is paused no frame steps, but session time still moves on (as a phone's
// clock does while the game is in the background), so a script can resume it.
#include <cstdint>
#include <memory>
#include <optional>

#include "Bot.h"
#include "RunReport.h"
#include "Script.h"
#include "ScriptPlayer.h"

namespace brinewick {

class Session;

class SessionDriver {
 public:
  SessionDriver(Session& session, double dt);

  void SetScript(Script script);
  void EnableBot();
  // Follows the runs in the trace (--report).
  void EnableReport();
  // Ends the session once this many runs have reached the end-of-run screen.
  void SetRunLimit(int runs);

  enum class Stop { Frames, Quit, Runs };
  // Runs at most this many frames of session time.
  Stop Run(int64_t frames);

  int64_t framesRun() const { return framesRun_; }
  double sessionSeconds() const;
  // nullptr unless a report or a run limit was asked for.
  const RunReport* report() const { return report_.get(); }
  const ScriptPlayer* script() const { return script_ ? &*script_ : nullptr; }

 private:
  Session& session_;
  double dt_;
  std::unique_ptr<RunReport> report_;
  std::optional<ScriptPlayer> script_;
  std::unique_ptr<Bot> bot_;
  int runLimit_ = 0;
  int64_t framesRun_ = 0;
};

}  // namespace brinewick
