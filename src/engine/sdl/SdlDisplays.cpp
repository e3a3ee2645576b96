/*
 * Collects each display's usable bounds, skipping failed or empty ones; a negative count from SDL
 * gives an empty list.
 */
#include "engine/sdl/SdlDisplays.h"

#include <SDL.h>

namespace eng::sdl {

std::vector<PointRect> UsableDisplayAreas() {
  std::vector<PointRect> out;
  const int n = SDL_GetNumVideoDisplays();
  for (int i = 0; i < n; ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) out.push_back({r.x, r.y, r.w, r.h});
  }
  return out;
}

}  // namespace eng::sdl
