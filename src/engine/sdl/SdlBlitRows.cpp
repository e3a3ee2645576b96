/*
 * Runs a row through the widest kernel first, then the narrower one, then a plain loop for the
 * last pixels, with x counting the pixels done so far. The kernels and the loop must agree to the
 * byte, or a row would change look where one hands over to the next. A change to the arithmetic
 * therefore belongs in both.
 */
#include "engine/sdl/SdlBlitRows.h"

#include <utility>

#include "engine/sdl/SdlBlendFill.h"
#include "engine/sdl/SdlBlitKernels.h"
#include "engine/sdl/SdlBlitOps.h"

namespace eng::sdl {
namespace {

// Swaps red and blue, keeping alpha and green: 0x80112233 becomes 0x80332211.
inline uint32_t SwapOne(uint32_t p) { return (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16); }

}  // namespace

bool HasAvx2() {
#if defined(BW_BLIT_AVX2)
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
#else
  return false;
#endif
}

void OpaqueRow(const uint32_t* src, uint32_t* dst, int n, bool swap) {
  int x = 0;
#if defined(BW_BLIT_AVX2)
  if (HasAvx2()) x = OpaqueRowsAvx2(src, dst, n, swap);
#endif
#if defined(__SSE2__)
  // Picks up where the wider kernel stopped: with n = 15 and AVX2, 8 pixels are done there, 4 here
  // and 3 in the loop.
  x += OpaqueRows<SseOps>(src + x, dst + x, n - x, swap);
#endif
  for (; x < n; ++x) dst[x] = swap ? (dst[x] & 0xFF000000u) | (SwapOne(src[x]) & 0xFFFFFFu) : src[x] & 0xFFFFFFu;
}

void PixelAlphaRow(const uint32_t* src, uint32_t* dst, int n, bool swap) {
  int x = 0;
#if defined(BW_BLIT_AVX2)
  if (HasAvx2()) x = PixelAlphaRowsAvx2(src, dst, n, swap);
#endif
#if defined(__SSE2__)
  x += PixelAlphaRows<SseOps>(src + x, dst + x, n - x, swap);
#endif
  for (; x < n; ++x) {
    const uint32_t p = swap ? SwapOne(src[x]) : src[x], q = dst[x], a = p >> 24;
    // The shifts by 8 are inexact at both ends, so these cases skip the blend: at a = 255, a
    // source of 255 over 0 would come out 254.
    if (a == 0) continue;
    if (a == 255) {
      dst[x] = p;
      continue;
    }
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      const uint32_t s = (p >> shift) & 0xFFu, d = (q >> shift) & 0xFFu;
      // The two forms round differently: s = 200, d = 100, a = 128 gives 150 swapped and 100 + 49
      // = 149 otherwise.
      out |= (swap ? (s * a + d * (256 - a)) >> 8 : ((s * a) >> 8) + ((d * (255 - a)) >> 8)) << shift;
    }
    const uint32_t da = ((q >> 24) * (255 - a)) >> 8;
    dst[x] = out | (swap ? a + da : ((a * 255) >> 8) + da) << 24;
  }
}

void ModulatedRow(const uint32_t* src, uint32_t* dst, int n, bool swap, const uint32_t mod[4]) {
  int x = 0;
#if defined(BW_BLIT_AVX2)
  if (HasAvx2()) x = ModulatedRowsAvx2(src, dst, n, swap, mod);
#endif
#if defined(__SSE2__)
  x += ModulatedRows<SseOps>(src + x, dst + x, n - x, swap, mod);
#endif
  for (; x < n; ++x) {
    const uint32_t p = src[x], q = dst[x];
    uint32_t r = (p >> 16) & 0xFFu, g = (p >> 8) & 0xFFu, b = p & 0xFFu;
    if (swap) std::swap(r, b);
    const uint32_t a = Div255((p >> 24) * mod[3]);
    // Each division truncates in turn, so merging them would change bytes. With colour and alpha
    // mods of 128, an opaque 200 becomes 100, then 50; over a screen value of 100 it adds 49,
    // giving 99.
    r = Div255(Div255(r * mod[0]) * a), g = Div255(Div255(g * mod[1]) * a), b = Div255(Div255(b * mod[2]) * a);
    dst[x] = (r + Div255(((q >> 16) & 0xFFu) * (255 - a))) << 16 | (g + Div255(((q >> 8) & 0xFFu) * (255 - a))) << 8 |
             (b + Div255((q & 0xFFu) * (255 - a)));
  }
}

void FillRow(uint32_t* dst, int n, uint8_t a, uint32_t pr, uint32_t pg, uint32_t pb) {
  const uint32_t inva = 255u - a;
  int x = 0;
#if defined(BW_BLIT_AVX2)
  if (HasAvx2()) x = FillRowsAvx2(dst, n, inva, pr, pg, pb);
#endif
#if defined(__SSE2__)
  x += FillRows<SseOps>(dst + x, n - x, inva, pr, pg, pb);
#endif
  for (; x < n; ++x) {
    const uint32_t p = dst[x];
    // With pr, pg and pb made from the same a, no sum passes 255, so nothing carries into the next
    // channel.
    dst[x] = (Div255(((p >> 16) & 0xFFu) * inva) + pr) << 16 | (Div255(((p >> 8) & 0xFFu) * inva) + pg) << 8 |
             (Div255((p & 0xFFu) * inva) + pb);
  }
}

}  // namespace eng::sdl
