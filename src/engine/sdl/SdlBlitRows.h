#pragma once
// Rows of 32-bit art copied 1:1 into an XRGB screen, each with the arithmetic of the SDL
// 2.26 blitter it stands in for, to the byte (the screen's top byte too), several pixels
// at a time. swap: the source is ABGR (red in the low byte), else ARGB.
#include <cstdint>

namespace eng::sdl {

// Whether the rows built for AVX2 (the *Avx2.cpp files, built for it alone) may run here.
bool HasAvx2();

// No blend, no mod: ARGB as SDL's Blit4to4MaskAlpha (the top byte cleared), ABGR as its
// Blit_3or4_to_3or4__inversed_rgb (the screen's top byte kept).
void OpaqueRow(const uint32_t* src, uint32_t* dst, int n, bool swap);

// Blended, no mod: ARGB as SDL's BlitRGBtoRGBPixelAlphaMMX, (s * a >> 8) + (d * (255 - a) >> 8);
// ABGR as its BlitRGBtoBGRPixelAlpha, (s * a + d * (256 - a)) >> 8. Both copy opaque texels
// and leave clear ones alone.
void PixelAlphaRow(const uint32_t* src, uint32_t* dst, int n, bool swap);

// Blended with a colour or alpha mod (mod: r, g, b, a), as SDL's generic loop:
// s = s * mod / 255, a = a * modA / 255, s = s * a / 255, d = s + d * (255 - a) / 255.
void ModulatedRow(const uint32_t* src, uint32_t* dst, int n, bool swap, const uint32_t mod[4]);

// A plain colour blended over, as SDL's blended fill: dst = dst * (255 - a) / 255 + c * a / 255
// per channel, pr, pg and pb being c * a / 255; the top byte comes out 0.
void FillRow(uint32_t* dst, int n, uint8_t a, uint32_t pr, uint32_t pg, uint32_t pb);

}  // namespace eng::sdl
