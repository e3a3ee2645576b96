/*
 * Starts SDL's parts in the constructor and stops in the destructor those that started, going by
 * the flags set on the way. Only a video failure leaves ok() false; without controllers or text
 * the context still runs, with a warning logged.
 */
#include "engine/sdl/SdlContext.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdlib>

#include "engine/core/Log.h"

namespace eng::sdl {
namespace {

int g_contexts = 0;  // IMG_Quit is not counted like the others

bool EnvSet(const char* name) {
  // A variable set to an empty string counts as not set.
  const char* v = std::getenv(name);
  return v && *v;
}

}  // namespace

SdlContext::SdlContext(Controllers controllers) {
  // Touch and mouse arrive as their own events; synthesised copies would double taps.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error_ = SDL_GetError();
    return;
  }
  ok_ = true;
  ++g_contexts;
  if (controllers == Controllers::Now) StartControllers();
  IMG_Init(IMG_INIT_PNG);
  ttf_ = TTF_Init() == 0;
  if (!ttf_) Log::Warning(std::string("SDL_ttf did not start, text is not drawn: ") + TTF_GetError());
}

SdlContext::~SdlContext() {
  if (ttf_) TTF_Quit();
  if (!ok_) return;
  if (--g_contexts == 0) IMG_Quit();
  if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  // Subsystems are counted, so a context that ends inside another finds some still running and
  // leaves SDL up.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void SdlContext::StartControllers() {
  if (!ok_ || controllersTried_) return;
  // Set before the attempt, so a failed start is not tried again or logged twice.
  controllersTried_ = true;
  controllers_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!controllers_) Log::Warning(std::string("Game controllers are not available: ") + SDL_GetError());
}

void SdlContext::PreferOffscreenVideo() {
  if (!EnvSet("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
}

bool SdlContext::DisplayAvailable() {
  return EnvSet("SDL_VIDEODRIVER") || EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY");
}

}  // namespace eng::sdl
