#include "window/WindowMode.h"

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "desktop/BackButton.h"
#include "window/FixedStepClock.h"
#include "window/RendererSetting.h"
#include "session/RunReport.h"
#include "automation/Bot.h"
#include "automation/Script.h"
#include "automation/ScriptPlayer.h"
#include "session/SessionDriver.h"
#include "session/Session.h"
#include "window/SystemClipboard.h"
#include "window/WindowRunner.h"
#include "window/WindowSize.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/sdl/GlProbe.h"
#include "engine/sdl/SdlAudio.h"
#include "game/replay/ReplayFiles.h"
#include "game/replay/RunRecorder.h"
#include "services/PrefsStore.h"

namespace brinewick {
namespace {

// "WIDTHxHEIGHT" in points; a value that does not read keeps the window's default.
void ApplyWindowSize(const std::string& text, WindowOptions& window) {
  if (std::optional<PixelSize> size = ParseWindowSize(text)) {
    window.width = size->width;
    window.height = size->height;
  } else {
    eng::Log::Warning("window.size: '" + text + "' is not WIDTHxHEIGHT; using " + std::to_string(window.width) +
                      "x" + std::to_string(window.height));
  }
}

}  // namespace

int RunWindowMode(const Options& options, const std::string& dataDir, const WindowHooks& hooks) {
  // A bad script is the same one line as headless, before any window opens.
  std::optional<Script> script;
  if (!options.script.empty()) {
    ScriptParse parsed = LoadScriptFile(options.script);
    if (!parsed.script) {
      std::fprintf(stderr, "brinewick: --script: %s\n", parsed.error.c_str());
      return 2;
    }
    script = std::move(parsed.script);
  }
  std::optional<replay::Replay> watch;
  if (!options.replay.empty()) {
    std::string error;
    watch = replay::LoadReplay(options.replay, error);
    if (!watch) {
      std::fprintf(stderr, "brinewick: --replay: %s\n", error.c_str());
      return 2;
    }
  }
  if (!CheckDisplay()) return 2;  // before anything boots: one line, nothing else
  // One malloc arena for every thread: the art, clip and music workers each kept an arena
  // of their own, whose freed pages the main thread never reused (about 10 MiB at the
  // peak). Their big buffers come from the system's pages anyway.
  mallopt(M_ARENA_MAX, 1);
  const std::string renderer = RendererSetting(eng::Settings::Global().Get("window.renderer"));
  // Without a GPU the answer is known; else remembered from an earlier launch on this
  // machine as it is, or forked now, while this process has one thread, to answer while
  // the game boots.
  const std::string glMemory = dataDir + "/renderer.json";
  eng::sdl::GlProbe glProbe = renderer != "auto"             ? eng::sdl::GlProbe()
                              : eng::sdl::GlOnlyOnCpuHere() ? eng::sdl::GlProbe::OnlyCpu()
                                                            : eng::sdl::GlProbe::RecallOrStart(glMemory);
  SessionConfig config{dataDir, options.seed, options.remoteConfig};
  config.ghosts = true;
  config.daily = options.daily;
  Session session(std::move(config));
  if (!session.Boot()) return 2;
  // The headless runner's driver, paced by the window's clock: watch the bot play.
  std::optional<SessionDriver> driver;
  if (script || options.bot || options.runs > 0 || !options.report.empty()) {
    driver.emplace(session, FixedStepClock::kStep);
    if (script) AddScript(*driver, std::move(*script));
    if (options.bot) AddBot(*driver);
    if (!options.report.empty()) driver->EnableReport();
    driver->SetRunLimit(options.runs);
  }
  const eng::Settings& settings = eng::Settings::Global();
  SystemClipboard clipboard;  // shared scores reach the desktop's clipboard
  WindowOptions window;
  window.onBack = HandleBack;
  ApplyWindowSize(settings.Get("window.size"), window);
  window.sizeGiven = settings.IsGiven("window.size");
  window.renderer = renderer;
  window.glProbe = &glProbe;
  window.placeFile = dataDir + "/window.json";
  window.artCache = settings.Get("art.cache-dir");
  window.maxFrames = std::max(0, settings.GetInt("bench.frames"));
  std::function<void()> hooked = hooks.onSession ? hooks.onSession(session) : std::function<void()>();
  int frames = 0;
  // Heard for real only in the window; headless runs keep the recorder. The device opens
  // and the clips are made once the first frame is up: opening it first kept the window
  // empty a millisecond or more (a sound server's handshake), making the clips first about
  // 70 ms. Nothing plays before the first step. A sound wanted before the clips are made
  // is made when it is played.
  const std::string soundsDir = settings.Get("assets.dir") + "/sounds";
  window.afterFirstPicture = [&soundsDir](Session& s) {
    auto audio = std::make_unique<eng::sdl::SdlAudio>(soundsDir);
    eng::sdl::SdlAudio* sound = audio.get();
    s.engine().System<eng::Audio>().SetBackend(std::move(audio));
    sound->Preload();
  };
  window.beforeFrame = [&hooked, &frames, &glProbe](Session&, double) {
    if (frames < 2 && ++frames == 2) glProbe.Remember();
    if (hooked) hooked();
  };
  if (watch) {
    session.engine().System<replay::RunRecorder>().RequestWatch(std::move(*watch));
    window.quitAfterReplay = true;
  }
  bool driverDone = false;
  if (driver) {
    window.step = [&driver, &driverDone] {
      if (!driverDone) driverDone = driver->Run(1) != SessionDriver::Stop::Frames;
    };
    window.shouldQuit = [&driverDone](Session&) { return driverDone; };
  }
  int rc = RunWindow(session, window);
  if (driver && !options.report.empty()) {
    nlohmann::json report = driver->report()->ToJson(*session.platform().prefs, driver->sessionSeconds());
    if (!WriteReport(options.report, report)) {
      std::fprintf(stderr, "brinewick: --report: cannot write '%s'\n", options.report.c_str());
      return 2;
    }
  }
  return rc;
}

}  // namespace brinewick
