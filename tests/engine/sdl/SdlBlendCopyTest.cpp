// The 1:1 copies straight into the window surface against SDL's own, byte for byte, on a
// real offscreen software renderer.
#include "engine/sdl/SdlBlendCopy.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "SdlTestKit.h"

namespace {

uint32_t Next(uint32_t& state) { return state = state * 1664525u + 1013904223u; }

struct SdlBlendCopyTest : sdl_test::NoisyScreenTest {
  // Art of every byte value, with runs of clear and of opaque texels as real art has.
  SDL_Texture* Art(Uint32 format, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    uint32_t state = 99;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint32_t p = Next(state);
        if (x % 16 < 4) p &= 0x00FFFFFFu;
        else if (x % 16 < 8) p |= 0xFF000000u;
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] = p;
      }
    SDL_Texture* t = eng::sdl::TextureWithPixels(renderer, s);
    SDL_FreeSurface(s);
    return t;
  }
};

TEST_F(SdlBlendCopyTest, GivesSdlsBytesForEveryBlitItTakes) {
  struct Tint {
    Uint8 r, g, b, a;
  };
  const Tint tints[] = {{255, 255, 255, 255}, {255, 255, 255, 128}, {250, 17, 128, 255},
                        {0, 0, 0, 1},         {200, 100, 50, 200},  {255, 255, 254, 0}};
  const SDL_FRect rects[] = {{0, 0, 37, 23}, {-10.5f, 7.9f, 37, 23}, {80.7f, -3, 37.9f, 23.2f}, {120, 10, 37, 23}};
  for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888}) {
    SDL_Texture* art = Art(format, 37, 23);  // odd: rows end off the four-pixel step
    ASSERT_TRUE(art);
    for (SDL_BlendMode mode : {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_NONE})
      for (const SDL_FRect& rect : rects)
        for (const Tint& t : tints)
          for (bool clipped : {false, true}) {
            // Unblended, only unmodulated art is taken.
            if (mode == SDL_BLENDMODE_NONE && (t.r & t.g & t.b & t.a) != 255) continue;
            const SDL_Rect clip{5, 4, 70, 40};
            SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
            SDL_SetTextureBlendMode(art, mode);
            SDL_SetTextureColorMod(art, t.r, t.g, t.b);
            SDL_SetTextureAlphaMod(art, t.a);
            Reset();
            SDL_RenderCopyF(renderer, art, nullptr, &rect);
            const std::vector<uint8_t> want = Pixels();
            Reset();
            ASSERT_TRUE(eng::sdl::CopyOnScreen(renderer, art, rect));
            ASSERT_EQ(Pixels(), want) << SDL_GetPixelFormatName(format) << (mode == SDL_BLENDMODE_NONE ? " unblended" : "")
                                      << " tint " << int(t.r) << "," << int(t.g) << "," << int(t.b) << "," << int(t.a)
                                      << " at " << rect.x << "," << rect.y << (clipped ? " clipped" : "");
          }
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_DestroyTexture(art);
  }
}

TEST_F(SdlBlendCopyTest, DrawsAfterWhatWasQueuedAndLeavesOtherCopiesToSdl) {
  SDL_Texture* art = Art(SDL_PIXELFORMAT_ARGB8888, 20, 20);
  ASSERT_TRUE(art);
  Reset();
  // A queued opaque rect is drawn first, then blended over.
  const SDL_FRect under{0, 0, 40, 40}, over{10, 10, 20, 20};
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, 0, 200, 0, 255);
  SDL_RenderFillRectF(renderer, &under);
  SDL_SetTextureAlphaMod(art, 128);
  SDL_RenderCopyF(renderer, art, nullptr, &over);
  const std::vector<uint8_t> want = Pixels();
  Reset();
  SDL_RenderFillRectF(renderer, &under);
  ASSERT_TRUE(eng::sdl::CopyOnScreen(renderer, art, over));
  EXPECT_EQ(Pixels(), want);

  // Stretched art, modulated unblended art and other blends are SDL's, nothing drawn here.
  const std::vector<uint8_t> before = Pixels();
  EXPECT_FALSE(eng::sdl::CopyOnScreen(renderer, art, SDL_FRect{10, 10, 30, 20}));
  SDL_SetTextureBlendMode(art, SDL_BLENDMODE_NONE);
  EXPECT_FALSE(eng::sdl::CopyOnScreen(renderer, art, over));
  SDL_SetTextureBlendMode(art, SDL_BLENDMODE_ADD);
  EXPECT_FALSE(eng::sdl::CopyOnScreen(renderer, art, over));
  EXPECT_EQ(Pixels(), before);
  SDL_DestroyTexture(art);
}

TEST_F(SdlBlendCopyTest, ATargetsPixelsMoveIntoATextureItCanRead) {
  SDL_Texture* art = Art(SDL_PIXELFORMAT_ABGR8888, 37, 23);
  SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, 37, 23);
  ASSERT_TRUE(art && target);
  ASSERT_EQ(SDL_SetRenderTarget(renderer, target), 0);
  SDL_SetTextureBlendMode(art, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(art, 200, 100, 50);
  SDL_RenderCopy(renderer, art, nullptr, nullptr);
  std::vector<uint8_t> want(37 * 23 * 4);
  ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, want.data(), 37 * 4), 0);

  SDL_Texture* copy = eng::sdl::TargetWithPixels(renderer, target);  // the target is let go of
  SDL_SetRenderTarget(renderer, nullptr);
  int access = 0;
  ASSERT_EQ(SDL_QueryTexture(copy, nullptr, &access, nullptr, nullptr), 0);
  EXPECT_EQ(access, SDL_TEXTUREACCESS_STREAMING);
  void* pixels = nullptr;
  int pitch = 0;
  ASSERT_EQ(SDL_LockTexture(copy, nullptr, &pixels, &pitch), 0);
  for (int y = 0; y < 23; ++y)
    ASSERT_EQ(std::memcmp(static_cast<uint8_t*>(pixels) + y * pitch, want.data() + y * 37 * 4, 37 * 4), 0) << "row " << y;
  SDL_UnlockTexture(copy);
  SDL_DestroyTexture(copy);
  SDL_DestroyTexture(art);
}

}  // namespace
