// LinearStretch's two passes eight pixels at a time; this file alone is built for AVX2
// (src/CMakeLists.txt), and SdlStretchRows calls it only where the CPU has it.
#if defined(__AVX2__)
#include <immintrin.h>

#include "engine/sdl/SdlStretchRows.h"

namespace eng::sdl {

int MixRowsAvx2(const uint8_t* r0, const uint8_t* r1, int count, int fy, bool swap, uint16_t* m) {
  const __m256i zero = _mm256_setzero_si256(), w0 = _mm256_set1_epi16(short(128 - fy)), w1 = _mm256_set1_epi16(short(fy));
  constexpr int kSwap = _MM_SHUFFLE(3, 0, 1, 2);
  int c = 0;
  for (; c + 8 <= count; c += 8) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r0 + c * 4));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r1 + c * 4));
    // Within each half: lo holds pixels 0-1 (4-5), hi 2-3 (6-7).
    __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(a, zero), w0),
                                  _mm256_mullo_epi16(_mm256_unpacklo_epi8(b, zero), w1));
    __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(a, zero), w0),
                                  _mm256_mullo_epi16(_mm256_unpackhi_epi8(b, zero), w1));
    if (swap) {
      lo = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(lo, kSwap), kSwap);
      hi = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(hi, kSwap), kSwap);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(m + c * 4), _mm256_permute2x128_si256(lo, hi, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(m + c * 4 + 16), _mm256_permute2x128_si256(lo, hi, 0x31));
  }
  return c;
}

int WeighRowsAvx2(const uint16_t* m, const int* index, const uint32_t* weight, int n, uint32_t* out) {
  // Pixels k and k + 2 in the two halves, k + 1 and k + 3 beside them: each half as
  // LinearStretch's SSE2 pass has it.
  auto four = [&](int k) {
    auto both = [&](int i) {
      return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(m + index[i] * 4))),
                                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + index[i + 2] * 4)), 1);
    };
    const __m256i a = both(k), b = both(k + 1);
    const __m256i left = _mm256_unpacklo_epi64(a, b), right = _mm256_unpackhi_epi64(a, b);
    const __m256i wa = _mm256_setr_epi32(int(weight[k]), int(weight[k]), int(weight[k]), int(weight[k]), int(weight[k + 2]),
                                         int(weight[k + 2]), int(weight[k + 2]), int(weight[k + 2]));
    const __m256i wb = _mm256_setr_epi32(int(weight[k + 1]), int(weight[k + 1]), int(weight[k + 1]), int(weight[k + 1]),
                                         int(weight[k + 3]), int(weight[k + 3]), int(weight[k + 3]), int(weight[k + 3]));
    const __m256i pa = _mm256_madd_epi16(_mm256_unpacklo_epi16(left, right), wa);
    const __m256i pb = _mm256_madd_epi16(_mm256_unpackhi_epi16(left, right), wb);
    return _mm256_packs_epi32(_mm256_srli_epi32(pa, 14), _mm256_srli_epi32(pb, 14));  // k, k+1 | k+2, k+3
  };
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i v = _mm256_packus_epi16(four(i), four(i + 4));  // 0-1, 4-5 | 2-3, 6-7
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permute4x64_epi64(v, _MM_SHUFFLE(3, 1, 2, 0)));
  }
  return i;
}

}  // namespace eng::sdl
#endif
