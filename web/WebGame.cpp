#include "WebGame.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "BrowserPage.h"
#include "Base64.h"
#include "PageShare.h"
#include "automation/Bot.h"
#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"
#include "engine/core/Settings.h"
#include "engine/core/Trace.h"
#include "engine/render/RenderList.h"
#include "engine/sdl/SdlContext.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "game/replay/ReplayFiles.h"
#include "services/BoardClient.h"
#include "services/ShareService.h"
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
// After the bot's runs, the end screen's entrance is over within this.
constexpr double kSettleSeconds = 1.5;

// What draws the WebGL context SDL made: headless Chromium's is SwiftShader, on the CPU.
EM_JS(char*, JsWebGlRenderer, (), {
  const gl = typeof GLctx !== "undefined" ? GLctx : null;
  if (!gl) return allocateUTF8("none");
  const info = gl.getExtension("WEBGL_debug_renderer_info");
  return allocateUTF8(String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER)));
});

EM_JS(int, JsViewportWidth, (), { return window.innerWidth | 0; });
EM_JS(int, JsViewportHeight, (), { return window.innerHeight | 0; });

}  // namespace

struct WebGame::Parts {
  PageShare share{(std::filesystem::path(kDataDir) / svc::ShareService::kPictureFileName).string()};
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
  double settleFrom = -1, settleUntil = -1;  // after the bot's runs (WebGame::Settled)
  bool settled = false;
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
  // A save is durable only once IndexedDB has it: every durable write starts the copy.
  eng::SafeFile::SetOnDurable([] { SaveDataFolder(); });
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
  if (p.window.isOpenGL()) {
    char* gl = JsWebGlRenderer();
    ConsoleLine(std::string("brinewick-renderer webgl ") + (gl ? gl : ""));
    std::free(gl);
  } else {
    ConsoleLine("brinewick-renderer software");
  }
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

  const bool settling = p.settleUntil >= 0;
  const bool fast = query_.bot && query_.bench == 0 && !settling;
  const int steps = fast ? kBotStepsPerFrame : p.clock.Advance(dt);
  bool over = false;
  for (int i = 0; i < steps && !over; ++i) {
    p.blend.Remember(engine);
    // Once the bot's runs are done the game goes on with no pilot: the end screen settles.
    if (settling)
      p.session->Frame(FixedStepClock::kStep);
    else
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
    p.settleFrom = now;
    p.settleUntil = now + eng::Settings::Global().GetDouble("board.timeout-ms") / 1000.0;
    p.clock.Reset();
    return true;
  }
  if (settling && !p.settled) p.settled = Settled(now);
  return true;
}

bool WebGame::Settled(double now) {
  Parts& p = *parts_;
  const svc::BoardClient* board = p.session->platform().board.get();
  const size_t queued = board ? board->QueuedCount() : 0;
  // As headless: the board's queue gets board.timeout-ms to go out.
  if (now - p.settleFrom < kSettleSeconds || (queued > 0 && now < p.settleUntil)) return false;
  ConsoleLine("brinewick-settled board-queue=" + std::to_string(queued));
  SaveDataFolder();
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
