#pragma once
// The game's window and its SDL_Renderer: portrait, resizable, HiDPI-aware. "auto": the
// OpenGL renderer when it starts on real hardware; where GL is itself a software
// rasteriser (llvmpipe offscreen and under Xvfb) or does not start, SDL's software
// renderer with the framebuffer kept in memory. "opengl" or "software" force one.
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/sdl/SdlDisplays.h"

struct SDL_Window;
struct SDL_Renderer;

namespace eng::sdl {

class GlProbe;

struct WindowConfig {
  std::string title = "Brinewick";
  int width = 540;   // window points, before HiDPI
  int height = 960;
  bool placed = false;  // x and y hold the client area's top-left; else centred
  int x = 0, y = 0;
  bool visible = true;
  bool resizable = true;
  bool vsync = true;
  std::string renderer = "auto";  // "auto", "opengl" or "software"
  GlProbe* glProbe = nullptr;     // where "auto" learns what GL runs on; null: asks in-process
};

// Whether a GL_RENDERER string names a CPU rasteriser (llvmpipe, softpipe, swrast).
bool IsSoftwareRasteriser(const std::string& glRenderer);

class SdlWindow {
 public:
  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // False, with a log line, when neither renderer starts.
  bool Open(const WindowConfig& config);
  void Close();
  bool isOpen() const { return renderer_ != nullptr; }

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  bool isOpenGL() const { return openGL_; }
  const std::string& rendererName() const { return rendererName_; }
  // GL_RENDERER of the OpenGL renderer; empty on the software one.
  const std::string& glRenderer() const { return glRenderer_; }

  // Drawable pixels (never below 1) and pixels per window point.
  int pixelWidth() const;
  int pixelHeight() const;
  float pixelsPerPoint() const;
  void UpdateScreen(ScreenInfo& screen) const;

  void ToggleFullscreen();
  void EnterFullscreen();
  bool fullscreen() const;
  bool minimized() const;
  bool maximized() const;
  // The picture drawn since the last one goes on screen.
  void Present();

  // Where it is on the desktop: the client area's top-left and size, in points.
  PointRect place() const;
  void Resize(int w, int h);
  void MoveTo(int x, int y);
  // The window manager's frame around it; nullopt while it does not say.
  std::optional<FrameBorders> frame() const;
  // The display it is on; -1 when SDL cannot tell.
  int display() const;
  // The display's refresh rate, 60 when it does not say.
  int refreshRate() const;

 private:
  bool TryOpen(const WindowConfig& config, bool openGL);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool openGL_ = false;
  std::string rendererName_;
  std::string glRenderer_;
};

}  // namespace eng::sdl
