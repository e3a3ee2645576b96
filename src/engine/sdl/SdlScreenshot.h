#pragma once
// The real frame, drawn without a window on screen and saved as a PNG: the offscreen
// video driver (unless SDL_VIDEODRIVER names another), a hidden window of the shot's
// size, the same renderer as the game window.
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/RenderList.h"
#include "engine/sdl/SdlContext.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"

struct SDL_Renderer;

namespace eng::sdl {

// Reads back what the renderer drew (before it is presented) and writes a PNG. False,
// with a log line, when either step fails.
bool SaveRendererPng(SDL_Renderer* renderer, const std::string& path);

class SdlScreenshot {
 public:
  // renderer: "auto", "opengl" or "software", as for the window.
  SdlScreenshot(std::string assetsDir, int width, int height, std::string renderer = "auto");
  ~SdlScreenshot();
  SdlScreenshot(const SdlScreenshot&) = delete;
  SdlScreenshot& operator=(const SdlScreenshot&) = delete;

  bool ok() const { return drawer_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Sets the engine's screen to the shot's size (do it before stepping to the moment
  // to show, so layouts fit).
  void ApplyScreen(Engine& engine) const;
  // Draws the engine's scenes as they are now and saves them.
  bool Capture(Engine& engine, const std::string& pngPath);

  const RenderList& list() const { return list_; }
  SdlRenderer* drawer() { return drawer_.get(); }
  const SdlWindow& window() const { return window_; }

 private:
  std::unique_ptr<SdlContext> context_;
  SdlWindow window_;
  std::unique_ptr<SdlRenderer> drawer_;
  RenderList list_;
  int width_, height_;
};

}  // namespace eng::sdl
