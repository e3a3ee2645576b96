#include "session/SessionDriver.h"

#include "engine/core/Engine.h"
#include "session/Session.h"

namespace brinewick {

SessionDriver::SessionDriver(Session& session, double dt) : session_(session), dt_(dt) {}

SessionDriver::~SessionDriver() = default;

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
  eng::Engine::Scope scope(engine);  // what the pilots do is this session's
  for (int64_t i = 0; i < frames; ++i) {
    bool quit = false;
    for (auto& pilot : pilots_) quit = pilot->OnClock(engine.time().realtimeSinceStartup) || quit;
    if (quit) return Stop::Quit;
    if (engine.applicationPaused()) {
      // In the background nothing runs; only the clock does.
      engine.time().realtimeSinceStartup += dt_;
      ++framesRun_;
      continue;
    }
    for (auto& pilot : pilots_) pilot->BeforeFrame();
    session_.Frame(dt_);
    for (auto& pilot : pilots_) pilot->AfterFrame();
    ++framesRun_;
    if (runLimit_ > 0 && report_->finishedRuns() >= runLimit_) return Stop::Runs;
  }
  return Stop::Frames;
}

}  // namespace brinewick
