#pragma once
// SDL 2.26's linear stretch (SDL_SoftStretchLinear, its SSE2 build) a row at a time and
// only over the columns asked for, to the byte: each stretched row can be blended the
// moment it is made, and the part of a copy the screen cuts off is never stretched.
// Per channel, with 7-bit fractions and no rounding between the passes:
// ((a * (128 - fy) + b * fy) * (128 - fx) + (c * (128 - fy) + d * fy) * fx) >> 14.
#include <cstdint>
#include <vector>

namespace eng::sdl {

// LinearStretch's passes over whole AVX2 registers, each returning how many pixels it did;
// defined only where the build has SdlStretchRowsAvx2.cpp (x86-64). Mix: source rows r0
// and r1 weighed by 128 - fy and fy into four lanes a pixel. Weigh: each pixel from the
// lanes of its column and the next.
int MixRowsAvx2(const uint8_t* r0, const uint8_t* r1, int count, int fy, bool swap, uint16_t* m);
int WeighRowsAvx2(const uint16_t* m, const int* index, const uint32_t* weight, int n, uint32_t* out);

// Whether this build has the rows (SDL's own stretch has SSE2's arithmetic only there).
bool HasStretchRows();

class LinearStretch {
 public:
  // 32-bit pixels fromW x fromH (pitch in bytes) stretched to w x h; the rows give
  // columns [x, x + n) of the stretched picture, 0 <= x, x + n <= w; swap: with the
  // first and third bytes of each pixel swapped (ABGR to ARGB).
  LinearStretch(const void* pixels, int pitch, int fromW, int fromH, int w, int h, int x, int n, bool swap = false);

  // Row y (0 <= y < h) of the stretched picture, n pixels into out.
  void Row(int y, uint32_t* out);

 private:
  const uint8_t* pixels_;
  int pitch_, fromW_, fromH_, h_, n_;
  bool swap_;
  int first_ = 0, last_ = 0;        // the source columns the rows read
  int startY_ = 0, stepY_ = 0;      // SDL's fixed point down the picture
  int padTop_ = 0, padBottom_ = 0;  // rows held to the first and last source row
  std::vector<int> index_;          // per column: its left source column, less first_
  std::vector<uint32_t> weight_;    // and the two weights, 128 - f low and f high
  std::vector<uint16_t> mixed_;     // the two source rows mixed, four lanes a column
};

}  // namespace eng::sdl
