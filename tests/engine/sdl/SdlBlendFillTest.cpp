// The blended fill straight into the window surface against SDL's own, byte for byte, on
// a real offscreen software renderer.
#include "engine/sdl/SdlBlendFill.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "SdlTestKit.h"

namespace {

using SdlBlendFillTest = sdl_test::NoisyScreenTest;

// SDL draws first and its pixels become the expected ones; Reset then restores the same background
// for the direct fill, so any difference comes from the fill itself.
TEST_F(SdlBlendFillTest, GivesSdlsBlendedFillsBytes) {
  // Covers edges before the origin, fractional positions, a rect smaller than a pixel and an odd
  // width.
  const SDL_FRect rects[] = {{0, 0, 101, 60}, {-20.5f, 7.9f, 60.3f, 30.2f}, {50.7f, -3, 200, 80}, {10, 10, 0.4f, 0.2f},
                             {3, 5, 7, 2}};
  for (const SDL_FRect& rect : rects)
    for (Uint8 a : {0, 1, 10, 127, 128, 200, 254, 255}) {
      Reset();
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer, 250, 17, 128, a);
      SDL_RenderFillRectF(renderer, &rect);
      const std::vector<uint8_t> want = Pixels();
      Reset();
      ASSERT_TRUE(eng::sdl::BlendFillOnScreen(renderer, rect, 250, 17, 128, a));
      ASSERT_EQ(Pixels(), want) << "alpha " << int(a) << ", rect at " << rect.x << "," << rect.y << " " << rect.w << "x"
                                << rect.h;
    }
}

TEST_F(SdlBlendFillTest, DrawsAfterWhatWasQueuedAndLeavesClippedFillsToSdl) {
  Reset();
  // A queued opaque rect is drawn first, then blended over.
  const SDL_FRect under{0, 0, 40, 40}, over{20, 20, 40, 30};
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, 0, 200, 0, 255);
  SDL_RenderFillRectF(renderer, &under);
  // The green fill may still be queued in the renderer. It has to be carried out before the
  // surface is written directly, or it would later cover the blend.
  ASSERT_TRUE(eng::sdl::BlendFillOnScreen(renderer, over, 255, 255, 255, 128));
  const auto* p = static_cast<const uint32_t*>(screen->pixels);
  // Pixel 30, 30 lies in both rects. Red and blue get 128, or 0x80; green gets 128 plus 200 * 127
  // / 255, which is 99, making 227, or 0xE3. The pitch is in bytes, hence the division by 4.
  EXPECT_EQ(p[30 * screen->pitch / 4 + 30], 0x80E380u);  // 0, 200, 0 under white at 128

  const SDL_Rect clip{0, 0, 10, 10};
  SDL_RenderSetClipRect(renderer, &clip);
  const std::vector<uint8_t> before = Pixels();
  // False means nothing was drawn and the caller must leave the fill to SDL.
  EXPECT_FALSE(eng::sdl::BlendFillOnScreen(renderer, over, 255, 255, 255, 128));
  EXPECT_EQ(Pixels(), before);
  SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace
