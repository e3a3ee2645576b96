/*
 * Opens one SDL window with a renderer on it and answers questions about its size, place and
 * state. Open decides which renderers to attempt and in what order; TryOpen carries out one
 * attempt, starting with no window and leaving window_ and renderer_ both set or both null. What a
 * successful attempt learns, such as the GL renderer's name, is kept and can make Open reject that
 * attempt and start another. The queries and setters check the pointers first, so they also work
 * before Open and after Close, with fallback values or no effect.
 */
#include "engine/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/sdl/GlProbe.h"

namespace eng::sdl {
namespace {

// Narrower than this the layout stops meaning anything; the code copes anyway.
constexpr int kMinWidth = 90;
constexpr int kMinHeight = 160;

// The position in SDL's driver list is what SDL_CreateRenderer takes as its index. The result is
// -1 when this SDL build has no driver of that name.
int RenderDriverIndex(const char* name) {
  int n = SDL_GetNumRenderDrivers();
  for (int i = 0; i < n; ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, name) == 0) return i;
  }
  return -1;
}

}  // namespace

// Searches for a substring because the GL string usually carries more than the bare name, such as
// a version in brackets. An empty string gives false, so Open tests for "no GL at all" separately.
bool IsSoftwareRasteriser(const std::string& glRenderer) {
  for (const char* name : {"llvmpipe", "softpipe", "swrast"})
    if (glRenderer.find(name) != std::string::npos) return true;
  return false;
}

SdlWindow::~SdlWindow() { Close(); }

// The renderer goes first because it draws into the window. Nulling both pointers makes a second
// call harmless, which matters as Open and the destructor both call this.
void SdlWindow::Close() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  window_ = nullptr;
}

bool SdlWindow::Open(const WindowConfig& config) {
  Close();
  // Choosing a driver by index turns SDL's batching off; it saves ~60 driver allocations a frame.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  if (config.renderer == "auto") {
    // GL on the CPU spends nearly all of a frame filling pixels: SDL's software renderer
    // draws the same frame in about a quarter of the time.
    if (config.glProbe && config.glProbe->onlyCpu()) {
      // If the software renderer fails to start here, nothing is returned yet: control falls
      // through to the OpenGL attempt below.
      if (TryOpen(config, false)) {
        Log::Info("No GPU here, so OpenGL could only fill on the CPU: drawing with SDL's software renderer");
        return true;
      }
    } else {
      const std::string gl = config.glProbe ? config.glProbe->Result() : ProbeGlRendererHere();
      // An empty name means GL did not start, and a name such as "llvmpipe" means it fills on the
      // CPU. Either one puts the software renderer first.
      if ((gl.empty() || IsSoftwareRasteriser(gl)) && TryOpen(config, false)) {
        Log::Info(gl.empty() ? std::string("OpenGL does not start here: drawing with SDL's software renderer")
                             : "OpenGL runs on " + gl + ", a software rasteriser: drawing with SDL's software renderer");
        return true;
      }
    }
  }
  if (config.renderer != "software" && TryOpen(config, true)) {
    GlProbe* probe = config.renderer == "auto" ? config.glProbe : nullptr;
    // Only a remembered answer can disagree with the GL that has just started, so without a
    // recalled probe the window is kept as it is. A forced "opengl" has no probe here and is kept
    // even on a CPU rasteriser.
    if (!probe || !probe->recalled() || !IsSoftwareRasteriser(glRenderer_)) return true;
    // What was remembered no longer holds: this GL fills on the CPU.
    Log::Warning("The remembered renderer is out of date: OpenGL runs on " + glRenderer_ +
                 " now; drawing with SDL's software renderer");
    probe->Correct(glRenderer_);
    // TryOpen overwrites window_ and renderer_, so the working OpenGL pair must be released before
    // the next attempt.
    Close();
    // Slow OpenGL is still better than no window, so it is opened again if the software renderer
    // fails.
    if (TryOpen(config, false) || TryOpen(config, true)) return true;
    Log::Error(std::string("Cannot open the game window: ") + SDL_GetError());
    return false;
  }
  // A remembered GPU whose GL no longer starts: kept as "no GL" from now on.
  if (config.renderer == "auto" && config.glProbe && config.glProbe->recalled()) config.glProbe->Correct("");
  // A forced "opengl" gets no software fallback and ends in the error below. "software" makes its
  // only attempt here.
  if (config.renderer != "opengl" && TryOpen(config, false)) return true;
  Log::Error(std::string("Cannot open the game window: ") + SDL_GetError());
  return false;
}

bool SdlWindow::TryOpen(const WindowConfig& config, bool openGL) {
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (config.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
  if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
  // For the software renderer the index stays -1, which lets SDL pick the first driver that
  // supports the requested flags.
  int driver = -1;
  Uint32 rendererFlags = 0;
  if (openGL) {
    driver = RenderDriverIndex("opengl");
#ifdef __EMSCRIPTEN__
    if (driver < 0) driver = RenderDriverIndex("opengles2");  // WebGL, in the browser
#endif
    // Passing -1 on would let SDL choose another accelerated driver, such as Direct3D, while
    // openGL_ claimed OpenGL.
    if (driver < 0) return false;
    flags |= SDL_WINDOW_OPENGL;
    rendererFlags = SDL_RENDERER_ACCELERATED | (config.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  } else {
    // Without this, presenting the software framebuffer goes through a texture and
    // costs about 18 ms a frame at full size.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    rendererFlags = SDL_RENDERER_SOFTWARE;
  }
  // Sizes that are too small are raised, not refused: a configured 50x100 opens at 90x160.
  int w = std::max(config.width, kMinWidth), h = std::max(config.height, kMinHeight);
  int x = config.placed ? config.x : int(SDL_WINDOWPOS_CENTERED), y = config.placed ? config.y : int(SDL_WINDOWPOS_CENTERED);
  window_ = SDL_CreateWindow(config.title.c_str(), x, y, w, h, flags);
  if (!window_) return false;
  renderer_ = SDL_CreateRenderer(window_, driver, rendererFlags);
  if (!renderer_) {
    Log::Info(std::string("The ") + (openGL ? "OpenGL" : "software") + " renderer did not start: " + SDL_GetError());
    // The window was made with this attempt's flags, so it goes too; the next attempt creates its
    // own.
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  // A window the player can resize stops at the smallest size the layouts are made for.
  if (config.resizable) SDL_SetWindowMinimumSize(window_, std::min(w, 320), std::min(h, 320));
  else SDL_SetWindowMinimumSize(window_, kMinWidth, kMinHeight);
  SDL_RendererInfo info;
  SDL_GetRendererInfo(renderer_, &info);
  rendererName_ = info.name;
  openGL_ = openGL;
  glRenderer_ = openGL ? CurrentGlRenderer() : std::string();
  // SDL's default for fills and lines ignores alpha; blending lets translucent ones show what is
  // beneath.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  Log::Info("Window " + std::to_string(pixelWidth()) + "x" + std::to_string(pixelHeight()) + " px, renderer " +
            rendererName_ + (glRenderer_.empty() ? "" : " (" + glRenderer_ + ")"));
  return true;
}

// The renderer's output is measured, not the window, because on a HiDPI display the window's size
// is in points. Without a renderer the result is 1.
int SdlWindow::pixelWidth() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return std::max(w, 1);
}

int SdlWindow::pixelHeight() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return std::max(h, 1);
}

// A 540 point wide window with 1080 pixels across gives 2. With no window, or a width of zero, it
// gives 1 and avoids the division.
float SdlWindow::pixelsPerPoint() const {
  int w = 0, h = 0;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  return w > 0 ? float(pixelWidth()) / float(w) : 1.0f;
}

void SdlWindow::UpdateScreen(ScreenInfo& screen) const {
  screen.width = pixelWidth();
  screen.height = pixelHeight();
  screen.scaleFactor = pixelsPerPoint();
  float ddpi = 0;
  int display = window_ ? SDL_GetWindowDisplayIndex(window_) : -1;
  // When the display reports no usable density, screen.dpi keeps the value the caller had in it.
  if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) screen.dpi = ddpi;
}

void SdlWindow::ToggleFullscreen() {
  if (!window_) return;
  SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool SdlWindow::fullscreen() const {
  // SDL_WINDOW_FULLSCREEN_DESKTOP includes the bit of SDL_WINDOW_FULLSCREEN, so testing for any
  // common bit recognises both kinds of fullscreen.
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::EnterFullscreen() {
  if (window_) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool SdlWindow::maximized() const { return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0; }

void SdlWindow::Present() {
  if (renderer_) SDL_RenderPresent(renderer_);
}

PointRect SdlWindow::place() const {
  PointRect r;
  if (!window_) return r;
  SDL_GetWindowPosition(window_, &r.x, &r.y);
  SDL_GetWindowSize(window_, &r.w, &r.h);
  return r;
}

void SdlWindow::Resize(int w, int h) {
  if (window_) SDL_SetWindowSize(window_, w, h);
}

void SdlWindow::MoveTo(int x, int y) {
  if (window_) SDL_SetWindowPosition(window_, x, y);
}

std::optional<FrameBorders> SdlWindow::frame() const {
  FrameBorders b;
  // SDL fills the borders in the order top, left, bottom, right; a nonzero result means it could
  // not tell.
  if (!window_ || SDL_GetWindowBordersSize(window_, &b.top, &b.left, &b.bottom, &b.right) != 0) return std::nullopt;
  return b;
}

int SdlWindow::display() const { return window_ ? SDL_GetWindowDisplayIndex(window_) : -1; }

bool SdlWindow::minimized() const { return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0; }

int SdlWindow::refreshRate() const {
  SDL_DisplayMode mode;
  int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
  // An unknown display (-1) is replaced by the first one. SDL reports a rate of 0 when it is
  // unspecified, which leads to the 60 below.
  if (SDL_GetCurrentDisplayMode(std::max(display, 0), &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 60;
}

}  // namespace eng::sdl
