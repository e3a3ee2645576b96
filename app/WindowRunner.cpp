/*
 * Runs a session in a window in real time, or steps it to a given moment and saves a picture. Each
 * turn of RunWindow's loop polls input, settles whether the game is paused, steps the session by
 * the time since the last turn, draws and then waits. RenderScreenshot steps by a fixed dt without
 * waiting and captures once.
 */
#include "WindowRunner.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>

#include "DesktopControls.h"
#include "LaunchSplash.h"
#include "Session.h"
#include "WindowMemory.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/render/RenderList.h"
#include "engine/sdl/SdlContext.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlRumble.h"
#include "engine/sdl/SdlScreenshot.h"
#include "engine/sdl/SdlWindow.h"

namespace brinewick {
namespace {

// The caller's directory wins, then the setting; empty when neither is there.
std::string AssetsDir(const std::string& given) {
  if (!given.empty()) return given;
  eng::Settings& s = eng::Settings::Global();
  return s.IsDefined("assets.dir") ? s.Get("assets.dir") : std::string();
}

double Seconds(Uint64 ticks) { return double(ticks) / double(SDL_GetPerformanceFrequency()); }

}  // namespace

bool CheckDisplay() {
  // Without a display SDL would quietly fall back to offscreen and show nothing.
  if (eng::sdl::SdlContext::DisplayAvailable()) return true;
  std::fprintf(stderr, "brinewick: no display to open a window on (DISPLAY is not set); use --headless to run without one\n");
  return false;
}

// Returns 2 when there is no display or video, 1 when the window does not open, 0 after the loop
// ends.
int RunWindow(Session& session, const WindowOptions& options) {
  if (!CheckDisplay()) return 2;
  // Declared before the window, drawer and input, so it is destroyed after them.
  eng::sdl::SdlContext context;
  if (!context.ok()) {
    std::fprintf(stderr, "brinewick: video does not start (%s); use --headless to run without a window\n",
                 context.error().c_str());
    return 2;
  }
  eng::sdl::WindowConfig config;
  config.width = options.width;
  config.height = options.height;
  config.renderer = options.renderer;
  config.vsync = options.vsync;
  WindowMemory place(options.placeFile);
  place.Plan(config, options.sizeGiven);
  eng::sdl::SdlWindow window;
  if (!window.Open(config)) return 1;
  place.AfterOpen(window.window());

  eng::Engine& engine = session.engine();
  eng::sdl::SdlRenderer drawer(window.renderer(), window.isOpenGL(), AssetsDir(options.assetsDir));
  eng::sdl::SdlInput input;
  eng::sdl::SdlRumble rumble;
  eng::RenderList list;
  window.UpdateScreen(engine.screen());
  DesktopControls controls(session, options.onBack);
  ShowLaunchSplash(engine);

  const double period = 1.0 / double(window.refreshRate());
  bool paused = engine.applicationPaused();
  Uint64 last = SDL_GetPerformanceCounter();
  // Paused and minimised turns count towards maxFrames too; zero or less means no limit.
  for (int frames = 0; options.maxFrames <= 0 || frames < options.maxFrames; ++frames) {
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    eng::sdl::PolledEvents events = input.Poll(engine.input(), window.window());
    if (events.quit) break;
    if (events.toggleFullscreen) window.ToggleFullscreen();
    if (events.displaysChanged) place.KeepOnDisplays(window.window());
    // Toggling fullscreen can change the size as well, so the screen is updated without waiting
    // for a resize event.
    if (events.resized || events.toggleFullscreen) {
      window.UpdateScreen(engine.screen());
      place.Track(window.window());
    }
    if (controls.Handle(events.menuKeys, events.pointerPressed)) break;

    const bool hold = controls.HoldFrames(input.wantsPause(), Seconds(SDL_GetPerformanceCounter()));
    if (hold != paused) {
      paused = hold;
      engine.SetApplicationPaused(paused);
      eng::Log::Info(paused ? "Window: paused (minimised or in the background)" : "Window: resumed");
      last = SDL_GetPerformanceCounter();  // the time away is not a frame
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    const double dt = Seconds(now - last);
    // Moves on even while paused, so waiting turns do not pile up into one long frame.
    last = now;
    if (!paused) {
      if (options.beforeFrame) options.beforeFrame(session, dt);
      session.Frame(dt);
    }
    rumble.Update(engine.haptics(), input.controller());
    if (options.shouldQuit && options.shouldQuit(session)) break;

    if (window.minimized()) {
      // Given nullptr, SDL leaves the event in the queue for the next Poll. The timeout keeps the
      // loop turning, so shouldQuit is still asked.
      SDL_WaitEventTimeout(nullptr, 100);
      continue;
    }
    controls.BeforeDraw();
    list.Build(engine, &drawer.assets());
    drawer.Draw(list);
    SDL_RenderPresent(window.renderer());
    // A paused window that is still visible is drawn, then waits for an event instead of keeping
    // the display's pace.
    if (paused) {
      SDL_WaitEventTimeout(nullptr, 100);
      continue;
    }
    // With vsync the present waited already; without it (or where it is not honoured,
    // as offscreen) sleep off the rest of the display's frame.
    const double spent = Seconds(SDL_GetPerformanceCounter() - frameStart);
    // At 60 Hz a turn that took 4 ms sleeps 12 ms (12.67 cut to whole milliseconds); one that took
    // over 8.33 ms does not sleep.
    if (spent < period * 0.5) SDL_Delay(Uint32((period - spent) * 1000.0));
  }
  place.Save(window.window());
  // The session belongs to the caller and outlives the window, so it is handed back unpaused.
  if (paused) engine.SetApplicationPaused(false);
  return 0;
}

bool RenderScreenshot(Session& session, double atSeconds, const std::string& pngPath, const ScreenshotOptions& options) {
  eng::sdl::SdlScreenshot shot(AssetsDir(options.assetsDir), options.width, options.height, options.renderer);
  if (!shot.ok()) return false;
  eng::Engine& engine = session.engine();
  shot.ApplyScreen(engine);
  const double dt = options.dt > 0 ? options.dt : 1.0 / 60.0;
  // 2.5 seconds at 1/60 gives 150 frames; zero or less captures the session as it stands.
  const long long frames = atSeconds > 0 ? std::llround(atSeconds / dt) : 0;
  for (long long i = 0; i < frames; ++i) {
    // A given step replaces session.Frame; dt then sets only how many times it is called.
    if (options.step) options.step();
    else session.Frame(dt);
  }
  bool ok = shot.Capture(engine, pngPath);
  if (ok) eng::Log::Info("Screenshot: " + pngPath + " (" + std::to_string(shot.width()) + "x" +
                         std::to_string(shot.height()) + ", " + shot.window().rendererName() + ")");
  return ok;
}

}  // namespace brinewick
