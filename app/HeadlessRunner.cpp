#include "HeadlessRunner.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/Trace.h"

namespace brinewick {

HeadlessRunner::HeadlessRunner(const Options& options, std::string dataDir)
    : options_(options), dataDir_(std::move(dataDir)) {}

int HeadlessRunner::Run() {
  const eng::Settings& settings = eng::Settings::Global();
  double dt = settings.GetDouble("headless.dt");
  if (!(dt > 0 && dt <= 1)) {
    eng::Log::Warning("headless.dt must be above 0 and at most 1; using 1/60");
    dt = 1.0 / 60.0;
  }
  int64_t frames;
  if (options_.frames) {
    frames = *options_.frames;
  } else {
    double seconds = options_.seconds ? *options_.seconds : settings.GetDouble("headless.default-seconds");
    frames = int64_t(std::llround(seconds / dt));
  }

  eng::Engine engine(options_.seed);
  for (int64_t i = 0; i < frames; ++i) engine.Step(dt);
  eng::Log::Info("brinewick: headless session ended after " + std::to_string(frames) + " frames");
  return 0;
}

}  // namespace brinewick
