#include "engine/sdl/SdlBlendCopy.h"

#include <SDL.h>

#include <cstring>
#include <utility>

#include "engine/sdl/SdlBlendFill.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng::sdl {
namespace {

bool Readable(Uint32 format) { return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_ABGR8888; }

// One row as SDL's generic ARGB/ABGR to XRGB blit with colour mod, alpha mod and blend
// does it: s = s * mod / 255, a = a * modA / 255, s = s * a / 255, d = s + d * (255 - a) / 255.
// swap: the source is ABGR (red in the low byte).
void BlendRow(const uint32_t* src, uint32_t* dst, int n, bool swap, const uint32_t mod[4]) {
  int x = 0;
#if defined(__SSE2__)
  // Two pixels a register, a channel a 16-bit lane (B, G, R, A as in the screen); every
  // product is of two bytes, so (v + 1 + (v >> 8)) >> 8 is v / 255.
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), full = _mm_set1_epi16(255);
  const __m128i m = _mm_setr_epi16(short(mod[2]), short(mod[1]), short(mod[0]), short(mod[3]), short(mod[2]),
                                   short(mod[1]), short(mod[0]), short(mod[3]));
  const __m128i keep = _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0);
  const __m128i alphas = _mm_set1_epi32(int(0xFF000000u)), middle = _mm_set1_epi32(0xFF00FF00), low = _mm_set1_epi32(0xFF);
  auto div = [&](__m128i v) { return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8); };
  auto blend = [&](__m128i s, __m128i d) {
    s = div(_mm_mullo_epi16(s, m));
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    s = div(_mm_mullo_epi16(s, a));
    return _mm_and_si128(_mm_add_epi16(s, div(_mm_mullo_epi16(d, _mm_sub_epi16(full, a)))), keep);
  };
  for (; x + 4 <= n; x += 4) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
    // Clear texels leave the screen's colour as it is (SDL still clears the top byte).
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphas), zero)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_andnot_si128(alphas, d));
      continue;
    }
    if (swap)
      s = _mm_or_si128(_mm_and_si128(s, middle),
                       _mm_or_si128(_mm_and_si128(_mm_srli_epi32(s, 16), low), _mm_slli_epi32(_mm_and_si128(s, low), 16)));
    const __m128i out = _mm_packus_epi16(blend(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                         blend(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), out);
  }
#endif
  for (; x < n; ++x) {
    const uint32_t p = src[x], q = dst[x];
    uint32_t r = (p >> 16) & 0xFFu, g = (p >> 8) & 0xFFu, b = p & 0xFFu;
    if (swap) std::swap(r, b);
    const uint32_t a = Div255((p >> 24) * mod[3]);
    r = Div255(Div255(r * mod[0]) * a), g = Div255(Div255(g * mod[1]) * a), b = Div255(Div255(b * mod[2]) * a);
    dst[x] = (r + Div255(((q >> 16) & 0xFFu) * (255 - a))) << 16 | (g + Div255(((q >> 8) & 0xFFu) * (255 - a))) << 8 |
             (b + Div255((q & 0xFFu) * (255 - a)));
  }
}

}  // namespace

SDL_Texture* TextureWithPixels(SDL_Renderer* renderer, SDL_Surface* surface) {
  SDL_RendererInfo info;
  if (!Readable(surface->format->format) || SDL_MUSTLOCK(surface) || SDL_GetRendererInfo(renderer, &info) != 0 ||
      std::strcmp(info.name, "software") != 0)
    return SDL_CreateTextureFromSurface(renderer, surface);
  SDL_Texture* t = SDL_CreateTexture(renderer, surface->format->format, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
  if (!t) return SDL_CreateTextureFromSurface(renderer, surface);
  if (SDL_UpdateTexture(t, nullptr, surface->pixels, surface->pitch) != 0) {
    SDL_DestroyTexture(t);
    return SDL_CreateTextureFromSurface(renderer, surface);
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);  // as SDL gives art with alpha
  return t;
}

SDL_Texture* TargetWithPixels(SDL_Renderer* renderer, SDL_Texture* target) {
  Uint32 format = 0;
  int w = 0, h = 0;
  SDL_RendererInfo info;
  if (SDL_QueryTexture(target, &format, nullptr, &w, &h) != 0 || !Readable(format) || SDL_GetRenderTarget(renderer) != target ||
      SDL_GetRendererInfo(renderer, &info) != 0 || std::strcmp(info.name, "software") != 0)
    return target;
  SDL_Texture* t = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (!t) return target;
  void* pixels = nullptr;
  int pitch = 0;
  const bool read = SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0 &&
                    SDL_RenderReadPixels(renderer, nullptr, format, pixels, pitch) == 0;
  if (pixels) SDL_UnlockTexture(t);
  if (!read) {
    SDL_DestroyTexture(t);
    return target;
  }
  SDL_DestroyTexture(target);
  return t;
}

bool BlendCopyOnScreen(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect& dst) {
  Uint32 format = 0;
  int access = 0, w = 0, h = 0;
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  Uint8 mr = 255, mg = 255, mb = 255, ma = 255;
  if (SDL_QueryTexture(texture, &format, &access, &w, &h) != 0 || access != SDL_TEXTUREACCESS_STREAMING ||
      !Readable(format) || SDL_GetTextureBlendMode(texture, &mode) != 0 || mode != SDL_BLENDMODE_BLEND)
    return false;
  SDL_GetTextureColorMod(texture, &mr, &mg, &mb);
  SDL_GetTextureAlphaMod(texture, &ma);
  // Unmodulated, SDL takes its own per-pixel alpha blitter, another arithmetic.
  if ((mr & mg & mb) == 255 && ma == 255) return false;
  // The rect as the software renderer queues it: truncated; drawn 1:1 only at the texture's size.
  const SDL_Rect at{int(dst.x), int(dst.y), int(dst.w), int(dst.h)};
  if (at.w != w || at.h != h) return false;
  SDL_Surface* screen = SoftwareScreen(renderer);
  if (!screen) return false;
  SDL_Rect bounds{0, 0, screen->w, screen->h};
  const SDL_FRect view{0, 0, float(screen->w), float(screen->h)};
  if (SDL_RenderIsClipEnabled(renderer)) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer, &clip);
    if (!SDL_IntersectRect(&clip, &bounds, &bounds)) bounds = {};
  }
  SDL_Rect area;
  if (!SDL_HasIntersectionF(&dst, &view) || !SDL_IntersectRect(&at, &bounds, &area))
    return SDL_RenderFlush(renderer) == 0;
  void* pixels = nullptr;
  int pitch = 0;
  // The lock draws what is queued with this texture; the flush, all the rest under it.
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
  SDL_UnlockTexture(texture);
  if (SDL_RenderFlush(renderer) != 0) return false;

  const uint32_t mod[4] = {mr, mg, mb, ma};
  const bool swap = format == SDL_PIXELFORMAT_ABGR8888;
  for (int y = area.y; y < area.y + area.h; ++y) {
    const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels) + size_t(y - at.y) * size_t(pitch)) +
                      (area.x - at.x);
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(screen->pixels) + size_t(y) * size_t(screen->pitch)) + area.x;
    BlendRow(src, row, area.w, swap, mod);
  }
  return true;
}

}  // namespace eng::sdl
