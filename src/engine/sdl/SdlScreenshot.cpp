/*
 * Renders the engine's current scenes in a hidden window and stores the frame as a PNG. The
 * constructor starts SDL, then the window, then the drawer, and stops at the first that fails,
 * which leaves drawer_ null and makes Capture return false. Capture builds the render list, draws
 * it, reads the pixels back and passes them to SavePng, which encodes into a string through
 * StringSink before the file is touched.
 */
#include "engine/sdl/SdlScreenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"

namespace eng::sdl {
namespace {

// A stream into a string: the PNG is made in memory, and the file is written the one
// way every file of the game is (SafeFile).
struct StringSink {
  std::string* out;
  Sint64 at = 0;
};

StringSink& SinkOf(SDL_RWops* rw) { return *static_cast<StringSink*>(rw->hidden.unknown.data1); }

// The stream owns its heap-made StringSink, and close frees both. It only points at out, so the
// string has to outlive the stream.
SDL_RWops* OpenStringSink(std::string& out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = new StringSink{&out};
  rw->size = [](SDL_RWops* rw) { return Sint64(SinkOf(rw).out->size()); };
  rw->seek = [](SDL_RWops* rw, Sint64 offset, int whence) -> Sint64 {
    StringSink& s = SinkOf(rw);
    const Sint64 size = Sint64(s.out->size());
    const Sint64 from = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? s.at : size;
    // The end itself is a valid position but nothing past it is, so a write can't leave a gap.
    // SDL_SetError returns -1, which is seek's failure value.
    if (from + offset < 0 || from + offset > size) return SDL_SetError("seek outside the PNG");
    s.at = from + offset;
    return s.at;
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* rw, const void* from, size_t size, size_t count) -> size_t {
    StringSink& s = SinkOf(rw);
    const size_t n = size * count;
    // A write after a seek back overwrites and may also grow the string: with 10 bytes held and at
    // = 8, writing 4 resizes it to 12 and replaces bytes 8 to 11.
    if (size_t(s.at) + n > s.out->size()) s.out->resize(size_t(s.at) + n);
    s.out->replace(size_t(s.at), n, static_cast<const char*>(from), n);
    s.at += Sint64(n);
    return count;
  };
  rw->close = [](SDL_RWops* rw) {
    delete &SinkOf(rw);
    SDL_FreeRW(rw);
    return 0;
  };
  return rw;
}

bool SavePng(SDL_Surface* shot, const std::string& path) {
  std::string png;
  SDL_RWops* sink = OpenStringSink(png);
  // The 1 hands the sink to IMG_SavePNG_RW, which closes it, so it must not be closed again here.
  if (!sink || IMG_SavePNG_RW(shot, sink, 1) != 0) {
    Log::Error("Screenshot: cannot make the PNG for " + path + ": " + IMG_GetError());
    return false;
  }
  std::string why;
  if (!SafeFile::Replace(path, png, why)) {
    Log::Error("Screenshot: cannot write " + path + ": " + why);
    return false;
  }
  return true;
}

}  // namespace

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
  // The surface's own pitch is passed because its rows may be padded beyond w * 3 bytes.
  bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) == 0;
  if (!ok) Log::Error(std::string("Screenshot: cannot read the frame: ") + SDL_GetError());
  if (ok) ok = SavePng(shot, path);
  SDL_FreeSurface(shot);
  return ok;
}

SdlScreenshot::SdlScreenshot(std::string assetsDir, int width, int height, std::string renderer)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
  // Has to come before SdlContext, since SDL picks its video driver when video starts.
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
  // The drawer goes first because it draws with the window's renderer, and SDL itself shuts down
  // last.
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
  // Read before the present: once presented, the back buffer's content is no longer defined.
  bool ok = SaveRendererPng(window_.renderer(), pngPath);
  SDL_RenderPresent(window_.renderer());
  return ok;
}

}  // namespace eng::sdl
