// The stretch rows against SDL_SoftStretchLinear itself, byte for byte.
#include "engine/sdl/SdlStretchRows.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

uint32_t Next(uint32_t& state) { return state = state * 1664525u + 1013904223u; }

TEST(SdlStretchRowsTest, GiveSdlsLinearStretchOverAnyWindowOfIt) {
  if (!eng::sdl::HasStretchRows()) GTEST_SKIP() << "SDL's stretch here has other arithmetic";
  struct Size {
    int fromW, fromH, w, h;
  };
  // Up and down, by whole and odd factors, one- and two-pixel sources (every pixel an
  // edge), rows ending off the four-pixel step, and the title's kind of size.
  const Size sizes[] = {{37, 23, 50, 31},  {37, 23, 45, 30},  {37, 23, 20, 11},  {37, 23, 37, 60}, {1, 1, 9, 7},
                        {1, 5, 13, 3},     {2, 2, 17, 19},    {5, 2, 3, 1},      {64, 64, 128, 128}, {3, 40, 70, 41},
                        {300, 120, 611, 245}, {611, 245, 300, 120}, {16, 16, 17, 17}};
  uint32_t state = 7;
  for (const Size& s : sizes) {
    // Every byte value; SDL reads ARGB and ABGR alike here.
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormat(0, s.fromW, s.fromH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, s.w, s.h, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(from && to);
    for (int y = 0; y < s.fromH; ++y)
      for (int x = 0; x < s.fromW; ++x)
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(from->pixels) + y * from->pitch)[x] = Next(state);
    ASSERT_EQ(SDL_SoftStretchLinear(from, nullptr, to, nullptr), 0);
    // The whole width, and windows cut off either side as the screen's edge cuts a copy.
    const int windows[][2] = {{0, s.w}, {s.w / 3, s.w - s.w / 3}, {0, 1}, {s.w - 1, 1}, {s.w / 2, (s.w + 1) / 2}};
    for (const auto& win : windows) {
      if (win[1] < 1) continue;
      eng::sdl::LinearStretch stretch(from->pixels, from->pitch, s.fromW, s.fromH, s.w, s.h, win[0], win[1]);
      std::vector<uint32_t> row(static_cast<size_t>(win[1]));
      for (int y = 0; y < s.h; ++y) {
        stretch.Row(y, row.data());
        const auto* want = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(to->pixels) + y * to->pitch) + win[0];
        for (int x = 0; x < win[1]; ++x)
          ASSERT_EQ(row[size_t(x)], want[x]) << s.fromW << "x" << s.fromH << " to " << s.w << "x" << s.h << " window "
                                             << win[0] << "+" << win[1] << " at " << win[0] + x << "," << y;
      }
    }
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
  }
}

}  // namespace
