/*
 * Blends a plain rect into the window surface directly, bypassing SDL's fill. BlendFillOnScreen
 * takes its surface from SoftwareScreen, which turns down setups where rect coordinates would not
 * be surface pixels. It then flushes the renderer's queue before FillRow touches a row, since
 * earlier draws still queued would otherwise land on top of the blend.
 */
#include "engine/sdl/SdlBlendFill.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/sdl/SdlBlitRows.h"

namespace eng::sdl {

SDL_Surface* SoftwareScreen(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strcmp(info.name, "software") != 0) return nullptr;
  SDL_Window* window = SDL_RenderGetWindow(renderer);
  if (!window || SDL_GetRenderTarget(renderer)) return nullptr;
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer, &sx, &sy);
  int lw = 0, lh = 0;
  SDL_RenderGetLogicalSize(renderer, &lw, &lh);
  if (sx != 1 || sy != 1 || lw != 0 || lh != 0) return nullptr;
  SDL_Surface* screen = SDL_GetWindowSurface(window);
  // The rows are written with no lock held, so a surface that needs one is refused.
  if (!screen || screen->format->format != SDL_PIXELFORMAT_RGB888 || SDL_MUSTLOCK(screen)) return nullptr;
  SDL_Rect view;
  SDL_RenderGetViewport(renderer, &view);
  if (view.x != 0 || view.y != 0 || view.w != screen->w || view.h != screen->h) return nullptr;
  return screen;
}

bool BlendFillOnScreen(SDL_Renderer* renderer, const SDL_FRect& rect, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  SDL_Surface* screen = SDL_RenderIsClipEnabled(renderer) ? nullptr : SoftwareScreen(renderer);
  if (!screen) return false;

  // The rect as the software renderer queues it (truncated, at least a pixel), on the screen.
  const SDL_Rect asked{int(rect.x), int(rect.y), std::max(int(rect.w), 1), std::max(int(rect.h), 1)};
  const SDL_Rect bounds{0, 0, screen->w, screen->h};
  SDL_Rect area;
  // Wholly off screen there is nothing to blend, but the queue is still flushed and success
  // reported, as for a drawn rect.
  if (!SDL_IntersectRect(&asked, &bounds, &area)) return SDL_RenderFlush(renderer) == 0;
  if (SDL_RenderFlush(renderer) != 0) return false;  // what came before it is under it

  // Premultiplied once for the whole rect: r = 200 at a = 128 gives 25600 / 255 = 100.
  const uint32_t pr = Div255(uint32_t(r) * a), pg = Div255(uint32_t(g) * a), pb = Div255(uint32_t(b) * a);
  for (int y = area.y; y < area.y + area.h; ++y)
    FillRow(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(screen->pixels) + size_t(y) * size_t(screen->pitch)) + area.x,
            area.w, a, pr, pg, pb);
  return true;
}

}  // namespace eng::sdl
