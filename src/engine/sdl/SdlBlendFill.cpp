#include "engine/sdl/SdlBlendFill.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
  if (!SDL_IntersectRect(&asked, &bounds, &area)) return SDL_RenderFlush(renderer) == 0;
  if (SDL_RenderFlush(renderer) != 0) return false;  // what came before it is under it

  // dst = dst * (255 - a) / 255 + src * a / 255 per channel; the top byte comes out 0.
  const uint32_t inva = 255u - a;
  const uint32_t pr = Div255(uint32_t(r) * a), pg = Div255(uint32_t(g) * a), pb = Div255(uint32_t(b) * a);
  for (int y = area.y; y < area.y + area.h; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(screen->pixels) + size_t(y) * size_t(screen->pitch)) + area.x;
    int x = 0;
#if defined(__SSE2__)
    // Four pixels at a time, a channel a 16-bit lane: (v + 1 + (v >> 8)) >> 8 is v / 255
    // for every product of two bytes.
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), scale = _mm_set1_epi16(short(inva));
    const __m128i add = _mm_setr_epi16(short(pb), short(pg), short(pr), 0, short(pb), short(pg), short(pr), 0);
    const __m128i keep = _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0);
    auto blend = [&](__m128i v) {
      const __m128i m = _mm_mullo_epi16(v, scale);
      const __m128i q = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(m, one), _mm_srli_epi16(m, 8)), 8);
      return _mm_and_si128(_mm_add_epi16(q, add), keep);
    };
    for (; x + 4 <= area.w; x += 4) {
      const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
      const __m128i out = _mm_packus_epi16(blend(_mm_unpacklo_epi8(p, zero)), blend(_mm_unpackhi_epi8(p, zero)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), out);
    }
#endif
    for (; x < area.w; ++x) {
      const uint32_t p = row[x];
      row[x] = (Div255(((p >> 16) & 0xFFu) * inva) + pr) << 16 | (Div255(((p >> 8) & 0xFFu) * inva) + pg) << 8 |
               (Div255((p & 0xFFu) * inva) + pb);
    }
  }
  return true;
}

}  // namespace eng::sdl
