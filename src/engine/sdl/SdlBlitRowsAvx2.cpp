// SdlBlitKernels' rows eight pixels at a time; this file alone is built for AVX2
// (src/CMakeLists.txt), and SdlBlitRows calls it only where the CPU has it.
#if defined(__AVX2__)
#include "engine/sdl/SdlBlitKernels.h"
#include "engine/sdl/SdlBlitOps.h"

namespace eng::sdl {

int OpaqueRowsAvx2(const uint32_t* src, uint32_t* dst, int n, bool swap) { return OpaqueRows<Avx2Ops>(src, dst, n, swap); }

int PixelAlphaRowsAvx2(const uint32_t* src, uint32_t* dst, int n, bool swap) {
  return PixelAlphaRows<Avx2Ops>(src, dst, n, swap);
}

int ModulatedRowsAvx2(const uint32_t* src, uint32_t* dst, int n, bool swap, const uint32_t mod[4]) {
  return ModulatedRows<Avx2Ops>(src, dst, n, swap, mod);
}

int FillRowsAvx2(uint32_t* dst, int n, uint32_t inva, uint32_t r, uint32_t g, uint32_t b) {
  return FillRows<Avx2Ops>(dst, n, inva, r, g, b);
}

}  // namespace eng::sdl
#endif
