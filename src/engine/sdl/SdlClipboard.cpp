/*
 * Copies a string to SDL's clipboard as a C string, so it ends at its first zero byte.
 */
#include "engine/sdl/SdlClipboard.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace eng::sdl {

bool SetClipboardText(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) == 0) return true;
  Log::Warning(std::string("clipboard: ") + SDL_GetError());
  return false;
}

}  // namespace eng::sdl
