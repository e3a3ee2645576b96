/*
 * Renders one frame into a hidden window and writes its pixels to a PNG. The constructor brings up
 * video, window and drawer in that order and stops at the first failure, leaving drawer_ null,
 * which is what ok() and Capture test. Capture does not set the engine's screen size; callers use
 * ApplyScreen for that beforehand.
 */
#include "engine/sdl/SdlScreenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace eng::sdl {

bool SaveRendererPng(SDL_Renderer* renderer, const std::string& path) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
    Log::Error(std::string("Screenshot: no frame to read: ") + SDL_GetError());
    return false;
  }
  // Opaque RGB: the window's alpha channel means nothing in a picture.
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  if (!shot) {
    Log::Error(std::string("Screenshot: ") + SDL_GetError());
    return false;
  }
  // Rows can be padded, so the surface's pitch is passed: 101 pixels take 303 bytes but a row of
  // 304.
  bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) == 0;
  if (!ok) Log::Error(std::string("Screenshot: cannot read the frame: ") + SDL_GetError());
  if (ok && IMG_SavePNG(shot, path.c_str()) != 0) {
    Log::Error("Screenshot: cannot write " + path + ": " + IMG_GetError());
    ok = false;
  }
  SDL_FreeSurface(shot);
  return ok;
}

SdlScreenshot::SdlScreenshot(std::string assetsDir, int width, int height, std::string renderer)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
  // The driver choice has to be made before the context starts video.
  SdlContext::PreferOffscreenVideo();
  context_ = std::make_unique<SdlContext>();
  if (!context_->ok()) {
    Log::Error("Screenshot: video does not start: " + context_->error());
    return;
  }
  WindowConfig config;
  config.title = "Brinewick screenshot";
  config.width = width_;
  config.height = height_;
  config.visible = false;
  config.resizable = false;
  config.vsync = false;
  config.renderer = std::move(renderer);
  if (!window_.Open(config)) return;
  // A display may refuse the size (or scale it); the shot has the size it got.
  width_ = window_.pixelWidth();
  height_ = window_.pixelHeight();
  drawer_ = std::make_unique<SdlRenderer>(window_.renderer(), window_.isOpenGL(), std::move(assetsDir));
}

SdlScreenshot::~SdlScreenshot() {
  // Torn down in reverse: the drawer's textures need the window's renderer, and the window needs
  // the video context.
  drawer_.reset();
  window_.Close();
  context_.reset();
  // A window opened later in this process goes back to the desktop's driver.
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

void SdlScreenshot::ApplyScreen(Engine& engine) const {
  engine.screen().width = width_;
  engine.screen().height = height_;
  engine.screen().scaleFactor = 1;
}

bool SdlScreenshot::Capture(Engine& engine, const std::string& pngPath) {
  if (!drawer_) return false;
  list_.Build(engine, &drawer_->assets());
  drawer_->Draw(list_);
  bool ok = SaveRendererPng(window_.renderer(), pngPath);
  // Presented only after the read, because SDL leaves the back buffer's contents undefined once it
  // has been presented.
  SDL_RenderPresent(window_.renderer());
  return ok;
}

}  // namespace eng::sdl
