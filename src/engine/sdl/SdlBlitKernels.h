#pragma once
// SdlBlitRows' rows over whole registers, for the operations V of one register width
// (SseOps: four pixels, AVX2's: eight), with the arithmetic SdlBlitRows.h names; each
// returns how many pixels it did, the rest of the row is the caller's. The templates are
// in an unnamed namespace: each file that includes them compiles them for its own
// instruction set (SdlBlitRowsAvx2.cpp is built for AVX2 and called only where the CPU
// has it).
#include <cstdint>

namespace eng::sdl {

// Defined only where the build has SdlBlitRowsAvx2.cpp (x86-64).
int OpaqueRowsAvx2(const uint32_t* src, uint32_t* dst, int n, bool swap);
int PixelAlphaRowsAvx2(const uint32_t* src, uint32_t* dst, int n, bool swap);
int ModulatedRowsAvx2(const uint32_t* src, uint32_t* dst, int n, bool swap, const uint32_t mod[4]);
int FillRowsAvx2(uint32_t* dst, int n, uint32_t inva, uint32_t r, uint32_t g, uint32_t b);

namespace {

// ABGR to ARGB (the alpha stays).
template <class V>
typename V::R Swap(typename V::R s) {
  const auto middle = V::Set32(0xFF00FF00u), low = V::Set32(0xFFu);
  return V::Or(V::And(s, middle), V::Or(V::And(V::template Srli32<16>(s), low), V::template Slli32<16>(V::And(s, low))));
}

template <class V>
int OpaqueRows(const uint32_t* src, uint32_t* dst, int n, bool swap) {
  const auto top = V::Set32(0xFF000000u);
  int x = 0;
  for (; x + V::kPixels <= n; x += V::kPixels) {
    const auto s = V::Load(src + x);
    V::Store(dst + x, swap ? V::Or(V::And(V::Load(dst + x), top), V::AndNot(top, Swap<V>(s))) : V::AndNot(top, s));
  }
  return x;
}

template <class V>
int PixelAlphaRows(const uint32_t* src, uint32_t* dst, int n, bool swap) {
  const auto zero = V::Zero(), top = V::Set32(0xFF000000u);
  const auto rgb = V::Set16x4(-1, -1, -1, 0);
  const auto full = V::Set16(255), whole = V::Set16(256), alphaOne = V::Set16x4(0, 0, 0, 1);
  // Pixels in 16-bit lanes (B, G, R, A).
  auto blend = [&](auto s, auto d) {
    const auto a = V::Alphas(s);
    if (swap) {
      // RGB: (s * a + d * (256 - a)) >> 8; A: a + (d * (255 - a) >> 8).
      const auto ms = V::And(a, rgb), md = V::Sub16(V::Sub16(whole, a), alphaOne);
      const auto sum = V::Add16(V::Mullo16(s, ms), V::Mullo16(d, md));
      return V::Add16(V::template Srli16<8>(sum), V::AndNot(rgb, a));
    }
    // (s * a' >> 8) + (d * (255 - a) >> 8), a' being 255 in the alpha lane.
    const auto ms = V::Or(V::And(a, rgb), V::AndNot(rgb, full));
    return V::Add16(V::template Srli16<8>(V::Mullo16(s, ms)), V::template Srli16<8>(V::Mullo16(d, V::Sub16(full, a))));
  };
  int x = 0;
  for (; x + V::kPixels <= n; x += V::kPixels) {
    auto s = V::Load(src + x);
    const auto alpha = V::And(s, top);
    const auto clear = V::CmpEq32(alpha, zero), opaque = V::CmpEq32(alpha, top);
    if (V::AllSet(clear)) continue;
    if (swap) s = Swap<V>(s);
    if (V::AllSet(opaque)) {
      V::Store(dst + x, s);
      continue;
    }
    const auto d = V::Load(dst + x);
    auto out = V::PackUs16(blend(V::UnpackLo8(s, zero), V::UnpackLo8(d, zero)),
                           blend(V::UnpackHi8(s, zero), V::UnpackHi8(d, zero)));
    out = V::Or(V::And(opaque, s), V::AndNot(opaque, out));
    V::Store(dst + x, V::Or(V::And(clear, d), V::AndNot(clear, out)));
  }
  return x;
}

template <class V>
int ModulatedRows(const uint32_t* src, uint32_t* dst, int n, bool swap, const uint32_t mod[4]) {
  // A channel a 16-bit lane (B, G, R, A as in the screen); every product is of two bytes,
  // so (v + 1 + (v >> 8)) >> 8 is v / 255.
  const auto zero = V::Zero(), one = V::Set16(1), full = V::Set16(255), alphas = V::Set32(0xFF000000u);
  const auto m = V::Set16x4(short(mod[2]), short(mod[1]), short(mod[0]), short(mod[3]));
  const auto keep = V::Set16x4(-1, -1, -1, 0);
  auto div = [&](auto v) { return V::template Srli16<8>(V::Add16(V::Add16(v, one), V::template Srli16<8>(v))); };
  auto blend = [&](auto s, auto d) {
    s = div(V::Mullo16(s, m));
    const auto a = V::Alphas(s);
    s = div(V::Mullo16(s, a));
    return V::And(V::Add16(s, div(V::Mullo16(d, V::Sub16(full, a)))), keep);
  };
  int x = 0;
  for (; x + V::kPixels <= n; x += V::kPixels) {
    auto s = V::Load(src + x);
    const auto d = V::Load(dst + x);
    // Clear texels leave the screen's colour as it is (SDL still clears the top byte).
    if (V::AllSet(V::CmpEq32(V::And(s, alphas), zero))) {
      V::Store(dst + x, V::AndNot(alphas, d));
      continue;
    }
    if (swap) s = Swap<V>(s);
    V::Store(dst + x, V::PackUs16(blend(V::UnpackLo8(s, zero), V::UnpackLo8(d, zero)),
                                  blend(V::UnpackHi8(s, zero), V::UnpackHi8(d, zero))));
  }
  return x;
}

// dst = dst * inva / 255 + (r, g, b), r, g and b already premultiplied; the top byte 0.
template <class V>
int FillRows(uint32_t* dst, int n, uint32_t inva, uint32_t r, uint32_t g, uint32_t b) {
  const auto zero = V::Zero(), one = V::Set16(1), scale = V::Set16(short(inva));
  const auto add = V::Set16x4(short(b), short(g), short(r), 0), keep = V::Set16x4(-1, -1, -1, 0);
  auto blend = [&](auto v) {
    const auto m = V::Mullo16(v, scale);
    const auto q = V::template Srli16<8>(V::Add16(V::Add16(m, one), V::template Srli16<8>(m)));
    return V::And(V::Add16(q, add), keep);
  };
  int x = 0;
  for (; x + V::kPixels <= n; x += V::kPixels) {
    const auto p = V::Load(dst + x);
    V::Store(dst + x, V::PackUs16(blend(V::UnpackLo8(p, zero)), blend(V::UnpackHi8(p, zero))));
  }
  return x;
}

}  // namespace
}  // namespace eng::sdl
