#pragma once
// Drives a booted Session frame by frame at a fixed dt, with what the options asked for:
// pilots (a script, the bot) and the run tally behind --runs and --report.
//
// Per frame: every pilot's clock (a script's due actions), then the pilots before the
// frame (the bot), then the frame. While the application is paused no frame steps, but
// session time still moves on (as a phone's clock does while the game is in the
// background), so a script can resume it.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "session/Pilot.h"
#include "session/RunReport.h"

namespace brinewick {

class Session;

class SessionDriver {
 public:
  SessionDriver(Session& session, double dt);
  ~SessionDriver();

  // Pilots act in the order they were added.
  template <class T, class... Args>
  T& AddPilot(Args&&... args) {
    auto made = std::make_unique<T>(std::forward<Args>(args)...);
    T& pilot = *made;
    pilots_.push_back(std::move(made));
    return pilot;
  }
  // Follows the runs in the trace (--report).
  void EnableReport();
  // Ends the session once this many runs have reached the end-of-run screen.
  void SetRunLimit(int runs);

  enum class Stop { Frames, Quit, Runs };
  // Runs at most this many frames of session time.
  Stop Run(int64_t frames);

  Session& session() { return session_; }
  int64_t framesRun() const { return framesRun_; }
  double sessionSeconds() const;
  // nullptr unless a report or a run limit was asked for.
  const RunReport* report() const { return report_.get(); }

 private:
  Session& session_;
  double dt_;
  std::unique_ptr<RunReport> report_;
  std::vector<std::unique_ptr<Pilot>> pilots_;
  int runLimit_ = 0;
  int64_t framesRun_ = 0;
};

}  // namespace brinewick
