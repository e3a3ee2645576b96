/*
 * Plays a session without a window for a set number of equal frames, or just prints the stored
 * prefs. Run checks its input first, turns the length into a frame count, then boots and steps. It
 * returns 2 when the config file is missing or the boot fails, else 0.
 */
#include "HeadlessRunner.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "PlatformSetup.h"
#include "Session.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "services/PrefsStore.h"

namespace brinewick {

HeadlessRunner::HeadlessRunner(const Options& options, std::string dataDir)
    : options_(options), dataDir_(std::move(dataDir)) {}

int HeadlessRunner::Run() {
  if (options_.prefsDump) {
    std::unique_ptr<svc::Platform> platform = MakePlatform(dataDir_);
    std::printf("%s\n", platform->prefs->ToJson().dump(2).c_str());
    return 0;
  }
  if (!options_.remoteConfig.empty() && !std::filesystem::is_regular_file(options_.remoteConfig)) {
    std::fprintf(stderr, "brinewick: --remote-config: no such file '%s'\n", options_.remoteConfig.c_str());
    return 2;
  }

  const eng::Settings& settings = eng::Settings::Global();
  double dt = settings.GetDouble("headless.dt");
  // Written as a negated test so that NaN, which fails both comparisons, also falls back to 1/60.
  if (!(dt > 0 && dt <= 1)) {
    eng::Log::Warning("headless.dt must be above 0 and at most 1; using 1/60");
    dt = 1.0 / 60.0;
  }
  int64_t frames;
  if (options_.frames) {
    frames = *options_.frames;
  } else {
    double seconds = options_.seconds ? *options_.seconds : settings.GetDouble("headless.default-seconds");
    // Rounded, not cut: 3 seconds at 0.0166666667 is 179.9999996 frames, which a plain cast would
    // make 179.
    frames = int64_t(std::llround(seconds / dt));
  }

  Session session({dataDir_, options_.seed, options_.remoteConfig});
  if (!session.Boot()) return 2;
  for (int64_t i = 0; i < frames; ++i) session.Frame(dt);
  eng::Log::Info("brinewick: headless session ended after " + std::to_string(frames) + " frames");
  return 0;
}

}  // namespace brinewick
