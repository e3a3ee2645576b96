#include "engine/sdl/SdlBlitRows.h"

#include <utility>

#include "engine/sdl/SdlBlendFill.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng::sdl {
namespace {

// ABGR to ARGB (the alpha stays).
inline uint32_t Swap(uint32_t p) { return (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16); }

#if defined(__SSE2__)
inline __m128i Swap4(__m128i s) {
  const __m128i middle = _mm_set1_epi32(int(0xFF00FF00u)), low = _mm_set1_epi32(0xFF);
  return _mm_or_si128(_mm_and_si128(s, middle),
                      _mm_or_si128(_mm_and_si128(_mm_srli_epi32(s, 16), low), _mm_slli_epi32(_mm_and_si128(s, low), 16)));
}
// Each pixel's alpha in the four 16-bit lanes of its channels.
inline __m128i Alphas(__m128i s16) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}
#endif

}  // namespace

void OpaqueRow(const uint32_t* src, uint32_t* dst, int n, bool swap) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i top = _mm_set1_epi32(int(0xFF000000u));
  for (; x + 4 <= n; x += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
    __m128i out;
    if (swap)
      out = _mm_or_si128(_mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x)), top),
                         _mm_andnot_si128(top, Swap4(s)));
    else
      out = _mm_andnot_si128(top, s);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), out);
  }
#endif
  for (; x < n; ++x) dst[x] = swap ? (dst[x] & 0xFF000000u) | (Swap(src[x]) & 0xFFFFFFu) : src[x] & 0xFFFFFFu;
}

void PixelAlphaRow(const uint32_t* src, uint32_t* dst, int n, bool swap) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), top = _mm_set1_epi32(int(0xFF000000u));
  const __m128i rgb = _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0);
  const __m128i full = _mm_set1_epi16(255), whole = _mm_set1_epi16(256), alphaOne = _mm_setr_epi16(0, 0, 0, 1, 0, 0, 0, 1);
  // Two pixels in 16-bit lanes (B, G, R, A).
  auto blend = [&](__m128i s, __m128i d) {
    const __m128i a = Alphas(s);
    if (swap) {
      // RGB: (s * a + d * (256 - a)) >> 8; A: a + (d * (255 - a) >> 8).
      const __m128i ms = _mm_and_si128(a, rgb), md = _mm_sub_epi16(_mm_sub_epi16(whole, a), alphaOne);
      const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(s, ms), _mm_mullo_epi16(d, md));
      return _mm_add_epi16(_mm_srli_epi16(sum, 8), _mm_andnot_si128(rgb, a));
    }
    // (s * a' >> 8) + (d * (255 - a) >> 8), a' being 255 in the alpha lane.
    const __m128i ms = _mm_or_si128(_mm_and_si128(a, rgb), _mm_andnot_si128(rgb, full));
    return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, ms), 8),
                         _mm_srli_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(full, a)), 8));
  };
  for (; x + 4 <= n; x += 4) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
    const __m128i alpha = _mm_and_si128(s, top);
    const __m128i clear = _mm_cmpeq_epi32(alpha, zero), opaque = _mm_cmpeq_epi32(alpha, top);
    if (_mm_movemask_epi8(clear) == 0xFFFF) continue;
    if (swap) s = Swap4(s);
    if (_mm_movemask_epi8(opaque) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), s);
      continue;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
    __m128i out = _mm_packus_epi16(blend(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                   blend(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
    out = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, out));
    out = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, out));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), out);
  }
#endif
  for (; x < n; ++x) {
    const uint32_t p = swap ? Swap(src[x]) : src[x], q = dst[x], a = p >> 24;
    if (a == 0) continue;
    if (a == 255) {
      dst[x] = p;
      continue;
    }
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      const uint32_t s = (p >> shift) & 0xFFu, d = (q >> shift) & 0xFFu;
      out |= (swap ? (s * a + d * (256 - a)) >> 8 : ((s * a) >> 8) + ((d * (255 - a)) >> 8)) << shift;
    }
    const uint32_t da = ((q >> 24) * (255 - a)) >> 8;
    dst[x] = out | (swap ? a + da : ((a * 255) >> 8) + da) << 24;
  }
}

void ModulatedRow(const uint32_t* src, uint32_t* dst, int n, bool swap, const uint32_t mod[4]) {
  int x = 0;
#if defined(__SSE2__)
  // Two pixels a register, a channel a 16-bit lane (B, G, R, A as in the screen); every
  // product is of two bytes, so (v + 1 + (v >> 8)) >> 8 is v / 255.
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), full = _mm_set1_epi16(255);
  const __m128i m = _mm_setr_epi16(short(mod[2]), short(mod[1]), short(mod[0]), short(mod[3]), short(mod[2]),
                                   short(mod[1]), short(mod[0]), short(mod[3]));
  const __m128i keep = _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0);
  const __m128i alphas = _mm_set1_epi32(int(0xFF000000u));
  auto div = [&](__m128i v) { return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8); };
  auto blend = [&](__m128i s, __m128i d) {
    s = div(_mm_mullo_epi16(s, m));
    const __m128i a = Alphas(s);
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
    if (swap) s = Swap4(s);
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

}  // namespace eng::sdl
