#include "WebGame.h"

#include <emscripten.h>

#include <cstdio>
#include <optional>

#include "BrowserPage.h"
#include "Base64.h"
#include "automation/Bot.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Trace.h"
#include "engine/render/RenderList.h"
#include "engine/sdl/SdlContext.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "game/replay/ReplayFiles.h"
#include "session/Session.h"
#include "session/SessionDriver.h"
#include "window/FixedStepClock.h"
#include "window/FrameBlend.h"

namespace brinewick::web {
namespace {

// The bot's runs need not wait for real time: a run is the same at any pace.
constexpr int kBotStepsPerFrame = 20;
// Saved files go to IndexedDB this often while playing (and when the bot is done).
constexpr double kSaveEverySeconds = 5.0;

EM_JS(int, JsViewportWidth, (), { return window.innerWidth | 0; });
EM_JS(int, JsViewportHeight, (), { return window.innerHeight | 0; });

}  // namespace

struct WebGame::Parts {
  eng::sdl::SdlContext context;
  eng::sdl::SdlWindow window;
  std::optional<eng::sdl::SdlRenderer> drawer;
  eng::sdl::SdlInput input;
  eng::RenderList list;
  std::optional<Session> session;
  std::optional<SessionDriver> driver;
  FixedStepClock clock;
  FrameBlend blend;
  double last = -1;
  double lastSave = 0;
  bool shown = false;
};

WebGame::WebGame(PageQuery query) : query_(std::move(query)), parts_(std::make_unique<Parts>()) {}
WebGame::~WebGame() = default;

bool WebGame::Start() {
  Parts& p = *parts_;
  if (!p.context.ok()) {
    ConsoleLine("brinewick-failed video does not start: " + p.context.error());
    return false;
  }
  eng::sdl::WindowConfig config;
  config.width = JsViewportWidth() > 0 ? JsViewportWidth() : 390;
  config.height = JsViewportHeight() > 0 ? JsViewportHeight() : 844;
  config.renderer = query_.renderer;
  config.resizable = true;  // SDL follows the browser window's size then
  bool open = p.window.Open(config);
  if (!open && config.renderer != "software") {
    config.renderer = "software";
    open = p.window.Open(config);
  }
  if (!open) {
    ConsoleLine("brinewick-failed the canvas would not open");
    return false;
  }
  const eng::Settings& settings = eng::Settings::Global();
  p.drawer.emplace(p.window.renderer(), p.window.isOpenGL(), settings.Get("assets.dir"));
  p.session.emplace(SessionConfig{kDataDir, query_.seed, ""});
  if (!p.session->Boot()) {
    ConsoleLine("brinewick-failed the game does not boot");
    return false;
  }
  eng::Engine::Scope scope(p.session->engine());
  p.window.UpdateScreen(p.session->engine().screen());
  p.driver.emplace(*p.session, FixedStepClock::kStep);
  if (query_.bot) {
    AddBot(*p.driver);
    p.driver->EnableReport();
    p.driver->SetRunLimit(query_.runs);
  }
  // For the page's tests and the curious: the drawing's size in device pixels.
  ConsoleLine("brinewick-canvas " + std::to_string(p.window.pixelWidth()) + "x" + std::to_string(p.window.pixelHeight()));
  return true;
}

bool WebGame::Frame(double now) {
  Parts& p = *parts_;
  eng::Engine& engine = p.session->engine();
  eng::Engine::Scope scope(engine);
  const double dt = p.last < 0 ? 0 : now - p.last;
  p.last = now;

  eng::sdl::PolledEvents events = p.input.Poll(engine.input(), p.window.window());
  if (events.resized) p.window.UpdateScreen(engine.screen());

  const bool fast = query_.bot && query_.bench == 0;
  const int steps = fast ? kBotStepsPerFrame : p.clock.Advance(dt);
  bool over = false;
  for (int i = 0; i < steps && !over; ++i) {
    p.blend.Remember(engine);
    over = p.driver->Run(1) == SessionDriver::Stop::Runs;
  }

  p.blend.Apply(fast ? 1.0f : p.clock.alpha());
  p.list.Build(engine, &p.drawer->assets());
  p.blend.Restore();
  p.drawer->textures().UploadOnePrepared();
  p.drawer->Draw(p.list);
  p.window.Present();
  if (!p.shown) {
    p.shown = true;
    ShowGame();
  }

  if (now - p.lastSave >= kSaveEverySeconds) {
    p.lastSave = now;
    SaveDataFolder();
  }
  if (over) {
    FinishBotRuns();
    return false;
  }
  return true;
}

void WebGame::FinishBotRuns() {
  std::vector<std::filesystem::path> runs = replay::KeptRuns(kDataDir);
  if (runs.empty()) {
    ConsoleLine("brinewick-replay none");
  } else {
    std::string error;
    std::optional<std::vector<uint8_t>> bytes = replay::ReadReplayBytes(runs.back(), error);
    ConsoleLine(bytes ? "brinewick-replay " + Base64(*bytes) : "brinewick-replay none " + error);
  }
  std::fflush(stdout);
  ConsoleLine("brinewick-bot-done runs=" + std::to_string(parts_->driver->report()->finishedRuns()));
  SaveDataFolder();
}

}  // namespace brinewick::web
