/*
 * Reproduces SDL's bilinear stretch in integer arithmetic, one output row per call. The
 * constructor works out both axes once and stores, for each wanted column, a source index and a
 * packed pair of weights. Row then blends two source rows into mixed_ and blends neighbouring
 * columns of that into the output. AVX2, SSE2 and plain loops follow one another in both passes,
 * each going on where the last stopped. Rows may be asked for in any order, but the source pixels
 * must outlive the object, and mixed_ is shared scratch, so one object can't run two Row calls at
 * once.
 */
#include "engine/sdl/SdlStretchRows.h"

#include "engine/sdl/SdlBlitRows.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng::sdl {
namespace {

// One axis as SDL's get_scaler_datas lays it out: 16.16 fixed point from the centre of the
// first pixel, and how many pixels at each end fall off the source (held to its edge).
struct Axis {
  int start = 0, step = 0, padLow = 0, padHigh = 0;
};

Axis AxisOf(int from, int to) {
  Axis a;
  // Stretching 4 pixels to 8 gives step 32768 (half a pixel) and start -16384 (a quarter before
  // pixel 0). Positions run from -0.25 to 3.25, so one pixel is padded at each end.
  a.step = int((uint32_t(from) << 16) / uint32_t(to));
  a.start = int((int64_t(a.step) * 0x8000 + 0x8000) >> 16) - 0x8000;
  int fp = a.start;
  for (int i = 0; i < to; ++i, fp += a.step) {
    if (fp < 0) ++a.padLow;
    else if (int(uint32_t(fp) >> 16) > from - 2) ++a.padHigh;
  }
  return a;
}

// Pixel i's source index and the next one's weight (0-128). The far end's (from - 2, all
// of the next) is written (from - 1, none): the same sum, and from == 1 stays in bounds.
void Place(const Axis& a, int from, int to, int i, int& index, int& frac) {
  if (i < a.padLow || i >= to - a.padHigh) {
    index = i < a.padLow ? 0 : from - 1;
    frac = 0;
    return;
  }
  // With that axis, i = 2 gives fp = 49152: index 0 and frac 96, three quarters of the way to
  // pixel 1.
  const int fp = a.start + i * a.step;
  index = int(uint32_t(fp) >> 16);
  frac = int(uint32_t(fp >> 9) & 127u);
}

}  // namespace

bool HasStretchRows() {
#if defined(__SSE2__)
  return true;
#else
  return false;
#endif
}

LinearStretch::LinearStretch(const void* pixels, int pitch, int fromW, int fromH, int w, int h, int x, int n, bool swap)
    : pixels_(static_cast<const uint8_t*>(pixels)), pitch_(pitch), fromW_(fromW), fromH_(fromH), h_(h), n_(n), swap_(swap) {
  const Axis across = AxisOf(fromW, w), down = AxisOf(fromH, h);
  startY_ = down.start;
  stepY_ = down.step;
  padTop_ = down.padLow;
  padBottom_ = down.padHigh;
  index_.resize(size_t(n));
  weight_.resize(size_t(n));
  int lastIndex = 0;
  for (int i = 0; i < n; ++i) {
    int index = 0, frac = 0;
    Place(across, fromW, w, x + i, index, frac);
    if (i == 0) first_ = index;
    lastIndex = index;
    index_[size_t(i)] = index;
    // The left weight sits in the low half and the right in the high half, the order
    // _mm_madd_epi16 needs for its (left, right) pairs. A frac of 96 packs 32 low and 96 high.
    weight_[size_t(i)] = uint32_t(frac) << 16 | uint32_t(128 - frac);
  }
  for (int& index : index_) index -= first_;
  // Row reads source columns only up to here. When the last index is already the source's edge,
  // mixed_ still has one more column, which stays zero.
  last_ = std::min(lastIndex + 1, fromW - 1);
  // Every column's right neighbour is read, weighted 0 past the source's end.
  mixed_.assign(size_t(lastIndex + 2 - first_) * 4, 0);
}

void LinearStretch::Row(int y, uint32_t* out) {
  int row = 0, fy = 0;
  bool pad = y < padTop_ || y >= h_ - padBottom_;
  if (pad) {
    row = y < padTop_ ? 0 : fromH_ - 1;
  } else {
    const int fp = startY_ + y * stepY_;
    row = int(uint32_t(fp) >> 16);
    fy = int(uint32_t(fp >> 9) & 127u);
  }
  const uint8_t* r0 = pixels_ + size_t(row) * size_t(pitch_) + size_t(first_) * 4;
  // A padded row has fy = 0 and reads r0 twice, so nothing beyond the picture's last row is
  // touched.
  const uint8_t* r1 = pad ? r0 : r0 + pitch_;
  const int count = last_ + 1 - first_;
  uint16_t* m = mixed_.data();
  int c = 0;
#if defined(BW_BLIT_AVX2)
  if (HasAvx2()) c = MixRowsAvx2(r0, r1, count, fy, swap_, m);
#endif
#if defined(__SSE2__)
  // The largest mixed value is 255 * 128 = 32640, which still fits a signed 16-bit lane, as the
  // multiply-add of the second pass requires.
  const __m128i zero = _mm_setzero_si128(), w0 = _mm_set1_epi16(short(128 - fy)), w1 = _mm_set1_epi16(short(fy));
  for (; c + 4 <= count; c += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + c * 4));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + c * 4));
    const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), w0), _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), w1));
    const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), w0), _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), w1));
    constexpr int kSwap = _MM_SHUFFLE(3, 0, 1, 2);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(m + c * 4), swap_ ? _mm_shufflehi_epi16(_mm_shufflelo_epi16(lo, kSwap), kSwap) : lo);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(m + c * 4 + 8),
                     swap_ ? _mm_shufflehi_epi16(_mm_shufflelo_epi16(hi, kSwap), kSwap) : hi);
  }
#endif
  for (int b = c * 4; b < count * 4; ++b) {
    const int to = swap_ && b % 2 == 0 ? b ^ 2 : b;  // the first and third byte trade places
    m[to] = uint16_t(r0[b] * (128 - fy) + r1[b] * fy);
  }

  int i = 0;
#if defined(BW_BLIT_AVX2)
  if (HasAvx2()) i = WeighRowsAvx2(m, index_.data(), weight_.data(), n_, out);
#endif
#if defined(__SSE2__)
  // Two pixels' columns interleaved per channel, so one multiply-add weighs both.
  auto pair = [&](int k) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + index_[size_t(k)] * 4));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + index_[size_t(k + 1)] * 4));
    const __m128i left = _mm_unpacklo_epi64(a, b), right = _mm_unpackhi_epi64(a, b);
    // Both passes scale by 128, hence the shift by 14. The two weights add up to 128, so a flat
    // 255 comes out as 255 again.
    const __m128i pa = _mm_madd_epi16(_mm_unpacklo_epi16(left, right), _mm_set1_epi32(int(weight_[size_t(k)])));
    const __m128i pb = _mm_madd_epi16(_mm_unpackhi_epi16(left, right), _mm_set1_epi32(int(weight_[size_t(k + 1)])));
    return _mm_packs_epi32(_mm_srli_epi32(pa, 14), _mm_srli_epi32(pb, 14));
  };
  for (; i + 4 <= n_; i += 4)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(pair(i), pair(i + 2)));
#endif
  for (; i < n_; ++i) {
    const uint16_t* p = m + index_[size_t(i)] * 4;
    const uint32_t wl = weight_[size_t(i)] & 0xFFFFu, wr = weight_[size_t(i)] >> 16;
    uint32_t v = 0;
    for (int ch = 0; ch < 4; ++ch) v |= ((p[ch] * wl + p[ch + 4] * wr) >> 14) << (8 * ch);
    out[i] = v;
  }
}

}  // namespace eng::sdl
