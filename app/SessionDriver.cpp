/*
 * Steps a session until the frame budget, a script's quit or the run limit stops it. SetScript,
 * EnableBot and EnableReport take the session's engine, so Boot comes before them. Script
 * position, run tally and framesRun_ carry over between calls to Run, which lets the window mode
 * call it for one frame at a time.
 */
#include "SessionDriver.h"

#include "Session.h"
#include "engine/core/Engine.h"

namespace brinewick {

SessionDriver::SessionDriver(Session& session, double dt) : session_(session), dt_(dt) {}

void SessionDriver::SetScript(Script script) { script_.emplace(session_.engine(), std::move(script)); }

void SessionDriver::EnableBot() { bot_ = std::make_unique<Bot>(session_.engine()); }

// Only on request: a listener makes every trace line get built.
void SessionDriver::EnableReport() {
  if (!report_) report_ = std::make_unique<RunReport>(&session_.engine());
}

void SessionDriver::SetRunLimit(int runs) {
  runLimit_ = runs;
  if (runs > 0) EnableReport();
}

double SessionDriver::sessionSeconds() const { return session_.engine().time().realtimeSinceStartup; }

SessionDriver::Stop SessionDriver::Run(int64_t frames) {
  eng::Engine& engine = session_.engine();
  for (int64_t i = 0; i < frames; ++i) {
    if (script_) {
      script_->RunDue(engine.time().realtimeSinceStartup);
      if (script_->quitRequested()) return Stop::Quit;
    }
    // Paused turns use up the budget too, so a script that never resumes still ends. With dt 0.5,
    // a resume due 2 s after the pause runs four turns later.
    if (engine.applicationPaused()) {
      // In the background nothing runs; only the clock does.
      engine.time().realtimeSinceStartup += dt_;
      ++framesRun_;
      continue;
    }
    if (bot_) bot_->BeforeFrame();
    session_.Frame(dt_);
    if (bot_) bot_->AfterFrame();
    ++framesRun_;
    // report_ is set whenever the limit is positive, because SetRunLimit enables it then.
    if (runLimit_ > 0 && report_->finishedRuns() >= runLimit_) return Stop::Runs;
  }
  return Stop::Frames;
}

}  // namespace brinewick
