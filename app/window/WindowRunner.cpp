#include "window/WindowRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

#include "desktop/DesktopControls.h"
#include "window/FixedStepClock.h"
#include "window/FrameBlend.h"
#include "window/LaunchSplash.h"
#include "replay/ReplayViewer.h"
#include "session/Session.h"
#include "window/WindowMemory.h"
#include "window/WindowRunnerArt.h"
#include "engine/audio/Audio.h"
#include "game/replay/RunRecorder.h"
#include "game/state/StatePersister.h"
#include "services/PrefsStore.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/render/RenderList.h"
#include "engine/sdl/SdlArtCache.h"
#include "engine/sdl/SdlClock.h"
#include "engine/sdl/SdlContext.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlRumble.h"
#include "engine/sdl/SdlScreenshot.h"
#include "engine/sdl/SdlWindow.h"

namespace brinewick {
namespace {

std::string AssetsDir(const std::string& given) {
  if (!given.empty()) return given;
  eng::Settings& s = eng::Settings::Global();
  return s.IsDefined("assets.dir") ? s.Get("assets.dir") : std::string();
}

double Seconds(uint64_t ticks) { return eng::sdl::TicksToSeconds(ticks); }

}  // namespace

bool CheckDisplay() {
  // Without a display SDL would quietly fall back to offscreen and show nothing.
  if (eng::sdl::SdlContext::DisplayAvailable()) return true;
  std::fprintf(stderr, "brinewick: no display to open a window on (DISPLAY is not set); use --headless to run without one\n");
  return false;
}

int RunWindow(Session& session, const WindowOptions& options) {
  if (!CheckDisplay()) return 2;
  // Controllers are looked for once the first picture is up: the devices' search took
  // about a millisecond before it, and those plugged in arrive as events all the same.
  eng::sdl::SdlContext context(eng::sdl::SdlContext::Controllers::Later);
  if (!context.ok()) {
    std::fprintf(stderr, "brinewick: video does not start (%s); use --headless to run without a window\n",
                 context.error().c_str());
    return 2;
  }
  eng::sdl::WindowConfig config;
  config.width = options.width;
  config.height = options.height;
  config.renderer = options.renderer;
  config.glProbe = options.glProbe;
  config.vsync = options.vsync;
  WindowMemory place(options.placeFile);
  place.Plan(config, options.sizeGiven);
  eng::sdl::SdlWindow window;
  if (!window.Open(config)) return 1;
  place.AfterOpen(window);

  eng::Engine& engine = session.engine();
  eng::Engine::Scope live(engine);  // a watched replay's engine is current only in its own calls
  eng::sdl::ArtCache::SetFolder(options.artCache);
  eng::sdl::SdlRenderer drawer(window.renderer(), window.isOpenGL(), AssetsDir(options.assetsDir));
  eng::sdl::SdlInput input;
  eng::sdl::SdlRumble rumble;
  eng::RenderList list;
  window.UpdateScreen(engine.screen());
  DesktopControls controls(session, options.onBack);
  ShowLaunchSplash(engine);
  // Full-screen backdrops take 40-70 ms to rasterise: a worker does it once the first
  // picture is up (before it, the workers and the memory they fill slowed the splash's
  // own art) and after every resize, not the first end screen or shop.
  auto prepareBackdrops = [&] {
    for (const char* backdrop : {"ui_end_bg", "ui_shop_bg"})
      drawer.textures().PrepareExact(backdrop, engine.screen().width, engine.screen().height);
  };

  const double period = 1.0 / double(window.refreshRate());
  bool paused = engine.applicationPaused();
  FixedStepClock clock;
  FrameBlend blend;
  std::unique_ptr<ReplayViewer> viewer;
  eng::Input viewerInput;
  uint64_t artFor = 0;  // the activation whose scene's art was handed to the workers
  bool backdropsDue = false;  // made after the first present
  bool artAgain = false;  // once more the frame after
  uint64_t stepScene = 0;   // the activation the last step ended in
  int stepsInScene = 0;     // steps since then
  uint64_t shownScene = 0;  // the activation the last picture drawn showed
  bool firstPictureDone = false;
  auto afterFirstPicture = [&] {
    if (firstPictureDone) return;
    firstPictureDone = true;
    if (options.afterFirstPicture) options.afterFirstPicture(session);
  };
  uint64_t last = eng::sdl::PerformanceTicks();
  for (int frames = 0; options.maxFrames <= 0 || frames < options.maxFrames; ++frames) {
    const uint64_t frameStart = eng::sdl::PerformanceTicks();
    // While a replay is watched its taps are the viewer's, never the frozen game's.
    eng::sdl::PolledEvents events = input.Poll(viewer ? viewerInput : engine.input(), window.window());
    if (events.quit) break;
    if (events.toggleFullscreen) window.ToggleFullscreen();
    if (events.displaysChanged) place.KeepOnDisplays(window);
    place.Settle(window);
    if (events.resized || events.toggleFullscreen) {
      window.UpdateScreen(engine.screen());
      prepareBackdrops();
      place.Track(window);
      if (viewer) viewer->engine().screen() = engine.screen();
    }
    // While a replay is watched, Escape and taps are the viewer's.
    if (!viewer && controls.Handle(events.menuKeys, events.pointerPressed)) break;

    const bool hold = controls.HoldFrames(input.wantsPause(), Seconds(eng::sdl::PerformanceTicks()));
    if (hold != paused) {
      paused = hold;
      // A watched replay just waits: the game behind it is frozen already, and its pause
      // handlers would reach the replay's services, not its own.
      if (!viewer) engine.SetApplicationPaused(paused);
      eng::Log::Info(paused ? "Window: paused (minimised or in the background)" : "Window: resumed");
      last = eng::sdl::PerformanceTicks();  // the time away is not a frame
    }
    const uint64_t now = eng::sdl::PerformanceTicks();
    const double dt = Seconds(now - last);
    last = now;
    if (viewer && !paused) {
      if (!viewer->Frame(dt, viewerInput.BeginFrame(), events.back)) {
        viewer.reset();  // back to the game as it was
        if (options.quitAfterReplay) break;
      }
    } else if (!paused) {
      if (options.beforeFrame) options.beforeFrame(session, dt);
      for (int steps = clock.Advance(dt); steps > 0; --steps) {
        afterFirstPicture();
        blend.Remember(engine);
        if (options.step) options.step();
        else session.Frame(FixedStepClock::kStep);
        const uint64_t activations = engine.scenes().activations();
        stepsInScene = activations == stepScene ? stepsInScene + 1 : 0;
        stepScene = activations;
      }
    } else {
      clock.Reset();
    }
    if (!viewer && !paused)
      if (std::optional<replay::Replay> watch = engine.System<replay::RunRecorder>().TakeWatchRequest()) {
        afterFirstPicture();  // the replay hears the real audio
        const svc::PrefsStore& prefs = *session.platform().prefs;
        const std::string_view sound = StatePersister::kSoundEnabledPrefsKey;  // the player's switch
        const bool muted = prefs.HasKey(sound) && !prefs.GetBool(sound);
        viewer = ReplayViewer::Start(*watch, engine.screen(), &engine.System<eng::Audio>().backend(), muted,
                                     options.replayTrace);
        if (!viewer && options.quitAfterReplay) {
          std::fprintf(stderr, "brinewick: --replay: the recorded run does not start\n");
          break;
        }
      }
    rumble.Update(engine.haptics(), input.controller());
    if (options.shouldQuit && options.shouldQuit(session)) break;

    if (window.minimized()) {
      eng::sdl::WaitForEvent(100);
      continue;
    }
    // A scene that replaced another in the last step has not run its Start yet (its
    // camera unfitted, its screens not shown): the last picture stays up a frame more,
    // and the scene's first picture is its stepped state, not blended from before Start.
    const bool unstarted = !viewer && stepsInScene == 0 && shownScene != 0 && stepScene != shownScene;
    const bool fresh = !viewer && stepsInScene == 1 && stepScene != shownScene;
    if (!unstarted && !viewer) shownScene = stepScene;
    if (const uint64_t scene = engine.scenes().activations(); scene != artFor) {
      const bool first = artFor == 0;
      artFor = scene;
      artAgain = true;
      PrepareSceneArt(engine, drawer.textures(), true);
      backdropsDue |= first;
    } else if (artAgain) {
      // What its first screen shows, the camera's fit and with it the field's sizes are
      // known once Start has run.
      artAgain = false;
      PrepareSceneArt(engine, drawer.textures(), false);
    }
    drawer.textures().UploadOnePrepared();
    if (unstarted) {
      drawer.Warm(engine.screen().width, engine.screen().height);  // the frame has time to spare
    } else {
      FrameBlend& shown = viewer ? viewer->blend() : blend;
      shown.Apply(paused || fresh ? 1.0f : viewer ? viewer->alpha() : clock.alpha());
      if (!viewer) controls.BeforeDraw();
      list.Build(viewer ? viewer->engine() : engine, &drawer.assets());
      shown.Restore();
    }
    drawer.Draw(list);  // the last picture again while a new scene has not started
    window.Present();
    context.StartControllers();  // once
    afterFirstPicture();
    if (backdropsDue) {
      backdropsDue = false;
      prepareBackdrops();
    }
    // The countdown's numbers move: it draws at the display's rate, the frozen game does not.
    if (paused && controls.pause().state() != PauseGate::State::Countdown) {
      eng::sdl::WaitForEvent(100);
      continue;
    }
    // With vsync the present waited already; without it (or where it is not honoured,
    // as offscreen) sleep off the rest of the display's frame.
    const double spent = Seconds(eng::sdl::PerformanceTicks() - frameStart);
    if (spent < period * 0.5) eng::sdl::SleepMilliseconds(uint32_t((period - spent) * 1000.0));
  }
  viewer.reset();
  place.Save(window);
  eng::sdl::ArtCache::Prune();
  if (paused) engine.SetApplicationPaused(false);
  return 0;
}

bool RenderScreenshot(Session& session, double atSeconds, const std::string& pngPath, const ScreenshotOptions& options) {
  eng::sdl::SdlScreenshot shot(AssetsDir(options.assetsDir), options.width, options.height, options.renderer);
  if (!shot.ok()) return false;
  eng::Engine& engine = session.engine();
  eng::Engine::Scope scope(engine);
  shot.ApplyScreen(engine);
  const double dt = options.dt > 0 ? options.dt : 1.0 / 60.0;
  const long long frames = atSeconds > 0 ? std::llround(atSeconds / dt) : 0;
  for (long long i = 0; i < frames; ++i) {
    if (options.step) options.step();
    else session.Frame(dt);
  }
  bool ok = shot.Capture(engine, pngPath);
  if (ok) eng::Log::Info("Screenshot: " + pngPath + " (" + std::to_string(shot.width()) + "x" +
                         std::to_string(shot.height()) + ", " + shot.window().rendererName() + ")");
  return ok;
}

}  // namespace brinewick
