#pragma once
// The register operations SdlBlitKernels' rows are written in, one struct a register
// width. Included by the file compiled for that instruction set only.
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace eng::sdl {
namespace {

#if defined(__SSE2__)
struct SseOps {
  using R = __m128i;
  static constexpr int kPixels = 4;
  static R Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const R*>(p)); }
  static void Store(uint32_t* p, R v) { _mm_storeu_si128(reinterpret_cast<R*>(p), v); }
  static R Zero() { return _mm_setzero_si128(); }
  static R Set32(uint32_t v) { return _mm_set1_epi32(int(v)); }
  static R Set16(short v) { return _mm_set1_epi16(v); }
  // a, b, c, d in the lanes of every pixel.
  static R Set16x4(short a, short b, short c, short d) { return _mm_setr_epi16(a, b, c, d, a, b, c, d); }
  static R And(R a, R b) { return _mm_and_si128(a, b); }
  static R AndNot(R a, R b) { return _mm_andnot_si128(a, b); }  // ~a & b
  static R Or(R a, R b) { return _mm_or_si128(a, b); }
  static R Add16(R a, R b) { return _mm_add_epi16(a, b); }
  static R Sub16(R a, R b) { return _mm_sub_epi16(a, b); }
  static R Mullo16(R a, R b) { return _mm_mullo_epi16(a, b); }
  template <int N> static R Srli16(R a) { return _mm_srli_epi16(a, N); }
  template <int N> static R Srli32(R a) { return _mm_srli_epi32(a, N); }
  template <int N> static R Slli32(R a) { return _mm_slli_epi32(a, N); }
  static R CmpEq32(R a, R b) { return _mm_cmpeq_epi32(a, b); }
  static bool AllSet(R m) { return _mm_movemask_epi8(m) == 0xFFFF; }
  static R UnpackLo8(R a, R b) { return _mm_unpacklo_epi8(a, b); }
  static R UnpackHi8(R a, R b) { return _mm_unpackhi_epi8(a, b); }
  static R PackUs16(R a, R b) { return _mm_packus_epi16(a, b); }
  // Each pixel's alpha (lane 3) in the four lanes of its channels.
  static R Alphas(R s) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3)); }
};
#endif

#if defined(__AVX2__)
// As SseOps, twice as wide: every operation works within each 128-bit half, so the two
// halves hold four pixels each as SseOps' register does.
struct Avx2Ops {
  using R = __m256i;
  static constexpr int kPixels = 8;
  static R Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const R*>(p)); }
  static void Store(uint32_t* p, R v) { _mm256_storeu_si256(reinterpret_cast<R*>(p), v); }
  static R Zero() { return _mm256_setzero_si256(); }
  static R Set32(uint32_t v) { return _mm256_set1_epi32(int(v)); }
  static R Set16(short v) { return _mm256_set1_epi16(v); }
  static R Set16x4(short a, short b, short c, short d) {
    return _mm256_setr_epi16(a, b, c, d, a, b, c, d, a, b, c, d, a, b, c, d);
  }
  static R And(R a, R b) { return _mm256_and_si256(a, b); }
  static R AndNot(R a, R b) { return _mm256_andnot_si256(a, b); }
  static R Or(R a, R b) { return _mm256_or_si256(a, b); }
  static R Add16(R a, R b) { return _mm256_add_epi16(a, b); }
  static R Sub16(R a, R b) { return _mm256_sub_epi16(a, b); }
  static R Mullo16(R a, R b) { return _mm256_mullo_epi16(a, b); }
  template <int N> static R Srli16(R a) { return _mm256_srli_epi16(a, N); }
  template <int N> static R Srli32(R a) { return _mm256_srli_epi32(a, N); }
  template <int N> static R Slli32(R a) { return _mm256_slli_epi32(a, N); }
  static R CmpEq32(R a, R b) { return _mm256_cmpeq_epi32(a, b); }
  static bool AllSet(R m) { return _mm256_movemask_epi8(m) == -1; }
  static R UnpackLo8(R a, R b) { return _mm256_unpacklo_epi8(a, b); }
  static R UnpackHi8(R a, R b) { return _mm256_unpackhi_epi8(a, b); }
  static R PackUs16(R a, R b) { return _mm256_packus_epi16(a, b); }
  static R Alphas(R s) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  }
};
#endif

}  // namespace
}  // namespace eng::sdl
