#include "headless/HeadlessRunner.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "session/PlatformSetup.h"
#include "window/RendererSetting.h"
#include "automation/Bot.h"
#include "automation/Script.h"
#include "automation/ScriptPlayer.h"
#include "session/Session.h"
#include "session/SessionDriver.h"
#include "window/WindowRunner.h"
#include "window/WindowSize.h"
#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"
#include "engine/core/Settings.h"
#include "services/BoardClient.h"
#include "services/Browser.h"
#include "services/PlayerIdentity.h"
#include "services/PrefsStore.h"

namespace brinewick {
namespace {

// Without --frames or --seconds a --runs session still ends, at the latest after this
// much session time per run, should the runs never finish.
constexpr double kRunsSecondsCapPerRun = 600;

// A headless session has no next frame to carry its queued board runs: it gives them
// up to one submission time-out of real time to go out. What does not stays queued (on
// disk) for the next launch.
void DrainBoardQueue(svc::BoardClient& board, double sessionSeconds) {
  if (board.QueuedCount() == 0) return;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const double limit = eng::Settings::Global().GetDouble("board.timeout-ms") / 1000.0;
  for (;;) {
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    const double now = sessionSeconds + elapsed;
    board.Poll(now);
    if (board.QueuedCount() == 0 || elapsed > limit) break;
    if (!board.Sending() && board.NextAttemptAt() > now) break;  // failed: backing off
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (board.QueuedCount() > 0)
    eng::Log::Info("board: " + std::to_string(board.QueuedCount()) + " runs stay queued for the next launch");
}

bool CanWrite(const std::string& target) {
  if (target == "-") return true;
  std::string why;
  std::FILE* probe = eng::SafeFile::OpenFresh(target, why);
  if (probe) std::fclose(probe);
  return probe != nullptr;
}

const char* StopName(SessionDriver::Stop stop) {
  switch (stop) {
    case SessionDriver::Stop::Frames: return "its frames ran out";
    case SessionDriver::Stop::Quit: return "the script quit";
    case SessionDriver::Stop::Runs: return "the runs were played";
  }
  return "?";
}

}  // namespace

HeadlessRunner::HeadlessRunner(const Options& options, std::string dataDir)
    : options_(options), dataDir_(std::move(dataDir)) {}

int HeadlessRunner::Run() {
  // Headless is a platform with no desktop: an address pressed is traced, never opened.
  svc::Browser::SetOpener("");
  if (options_.prefsDump) {
    std::unique_ptr<svc::Platform> platform = MakePlatform(dataDir_, eng::Settings::Global());
    nlohmann::json dump = platform->prefs->ToJson();
    dump.erase(std::string(svc::PlayerIdentity::kPrefsKey));  // the board key stays secret
    std::printf("%s\n", dump.dump(2).c_str());
    return 0;
  }
  std::error_code ec;
  if (!options_.remoteConfig.empty() && !std::filesystem::is_regular_file(options_.remoteConfig, ec)) {
    std::fprintf(stderr, "brinewick: --remote-config: no such file '%s'\n", options_.remoteConfig.c_str());
    return 2;
  }
  std::optional<Script> script;
  if (!options_.script.empty()) {
    ScriptParse parsed = LoadScriptFile(options_.script);
    if (!parsed.script) {
      std::fprintf(stderr, "brinewick: --script: %s\n", parsed.error.c_str());
      return 2;
    }
    script = std::move(parsed.script);
  }
  if (!options_.report.empty() && !CanWrite(options_.report)) {
    std::fprintf(stderr, "brinewick: --report: cannot write '%s'\n", options_.report.c_str());
    return 2;
  }

  // Headless is a function of its inputs: no time server unless asked for, and an
  // answer asked for is waited for in the frame that asked, whatever the wall clock.
  if (!eng::Settings::Global().IsGiven("time.ntp-servers")) eng::Settings::Global().SetCommandLine("time.ntp-servers", "");
  eng::Settings::Global().SetCommandLine("time.answer-in-frame", "1");
  eng::Settings::Global().SetCommandLine("board.answer-in-frame", "1");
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
    double seconds = options_.seconds  ? *options_.seconds
                     : options_.runs   ? kRunsSecondsCapPerRun * options_.runs
                                       : settings.GetDouble("headless.default-seconds");
    frames = int64_t(std::llround(seconds / dt));
  }

  nlohmann::json report;
  int exitCode = 0;
  {
    SessionConfig config{dataDir_, options_.seed, options_.remoteConfig};
    config.ghosts = true;
    config.daily = options_.daily;
    Session session(std::move(config));
    if (!session.Boot()) return 2;
    // A headless session can take any window's shape; the run is the same at every one.
    if (settings.IsGiven("window.size"))
      if (std::optional<PixelSize> size = ParseWindowSize(settings.Get("window.size"))) {
        eng::Engine::Scope scope(session.engine());
        session.engine().screen().width = size->width;
        session.engine().screen().height = size->height;
      }
    SessionDriver driver(session, dt);
    const ScriptPlayer* player = script ? &AddScript(driver, std::move(*script)) : nullptr;
    if (options_.bot) AddBot(driver);
    if (!options_.report.empty()) driver.EnableReport();
    driver.SetRunLimit(options_.runs);

    if (!options_.screenshot.empty()) {
      // The frame at --at, drawn offscreen; the session ends there (and --report says
      // what happened up to it).
      ScreenshotOptions shot;
      shot.dt = dt;
      shot.renderer = RendererSetting(settings.Get("window.renderer"));
      if (settings.IsGiven("window.size")) {
        if (std::optional<PixelSize> size = ParseWindowSize(settings.Get("window.size"))) {
          shot.width = size->width;
          shot.height = size->height;
        } else {
          eng::Log::Warning("window.size: '" + settings.Get("window.size") + "' is not WIDTHxHEIGHT; the picture is " +
                            std::to_string(shot.width) + "x" + std::to_string(shot.height));
        }
      }
      shot.step = [&driver] { driver.Run(1); };
      bool ok = RenderScreenshot(session, *options_.at, options_.screenshot, shot);
      if (!ok) std::fprintf(stderr, "brinewick: --screenshot: cannot render '%s'\n", options_.screenshot.c_str());
      exitCode = ok ? 0 : 1;
    } else {
      SessionDriver::Stop stop = driver.Run(frames);
      if (svc::BoardClient* board = session.platform().board.get()) DrainBoardQueue(*board, driver.sessionSeconds());
      eng::Log::Info("brinewick: headless session ended after " + std::to_string(driver.framesRun()) + " frames: " +
                     StopName(stop));
      if (options_.runs > 0 && stop != SessionDriver::Stop::Runs)
        eng::Log::Warning("brinewick: --runs " + std::to_string(options_.runs) + ": only " +
                          std::to_string(driver.report()->finishedRuns()) + " finished");
      if (player && player->pending() > 0)
        eng::Log::Info("Script: " + std::to_string(player->pending()) + " actions after the end were not run");
    }
    if (!options_.report.empty())
      report = driver.report()->ToJson(*session.platform().prefs, driver.sessionSeconds());
  }
  // After the session has shut down, so its last trace lines come before the report.
  if (!options_.report.empty() && !WriteReport(options_.report, report)) {
    std::fprintf(stderr, "brinewick: --report: cannot write '%s'\n", options_.report.c_str());
    return 2;
  }
  return exitCode;
}

}  // namespace brinewick
