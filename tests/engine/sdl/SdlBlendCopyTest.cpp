// The 1:1 copies straight into the window surface against SDL's own, byte for byte, on a
// real offscreen software renderer.
#include "engine/sdl/SdlBlendCopy.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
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
  struct Place {
    SDL_FRect rect;
    bool takenClipped;  // under the clip below; always taken unclipped
  };
  // At the art's size, and stretched (linear): in the clip, past the screen's side, and
  // inside the screen where the clip cuts into it (SDL stretches only the part it keeps).
  const Place places[] = {{{0, 0, 37, 23}, true},           {{-10.5f, 7.9f, 37, 23}, true},
                          {{80.7f, -3, 37.9f, 23.2f}, true}, {{120, 10, 37, 23}, true},
                          {{8.5f, 6.2f, 50.7f, 31.1f}, true}, {{-10.5f, 7.9f, 45.3f, 30.6f}, true},
                          {{60.2f, 20.7f, 41.9f, 35.3f}, false}};
  const SDL_Rect clip{5, 4, 70, 40};
  for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888}) {
    SDL_Texture* art = Art(format, 37, 23);  // odd: rows end off the four-pixel step
    ASSERT_TRUE(art);
    SDL_SetTextureScaleMode(art, SDL_ScaleModeLinear);
    for (SDL_BlendMode mode : {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_NONE})
      for (const Place& place : places)
        for (const Tint& t : tints)
          for (bool clipped : {false, true}) {
            // Unblended, only unmodulated art is taken.
            if (mode == SDL_BLENDMODE_NONE && (t.r & t.g & t.b & t.a) != 255) continue;
            const SDL_FRect& rect = place.rect;
            SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
            SDL_SetTextureBlendMode(art, mode);
            SDL_SetTextureColorMod(art, t.r, t.g, t.b);
            SDL_SetTextureAlphaMod(art, t.a);
            Reset();
            SDL_RenderCopyF(renderer, art, nullptr, &rect);
            const std::vector<uint8_t> want = Pixels();
            Reset();
            const bool taken = eng::sdl::CopyOnScreen(renderer, art, rect);
            const std::string where = std::string(SDL_GetPixelFormatName(format)) +
                                      (mode == SDL_BLENDMODE_NONE ? " unblended" : "") + " tint " + std::to_string(t.r) +
                                      "," + std::to_string(t.g) + "," + std::to_string(t.b) + "," + std::to_string(t.a) +
                                      " at " + std::to_string(rect.x) + "," + std::to_string(rect.y) + " " +
                                      std::to_string(rect.w) + "x" + std::to_string(rect.h) + (clipped ? " clipped" : "");
            ASSERT_EQ(taken, !clipped || place.takenClipped) << where;
            if (!taken) SDL_RenderCopyF(renderer, art, nullptr, &rect);
            ASSERT_EQ(Pixels(), want) << where;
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

  // Art stretched by nearest texels, modulated unblended art and other blends are SDL's,
  // nothing drawn here.
  const std::vector<uint8_t> before = Pixels();
  SDL_SetTextureScaleMode(art, SDL_ScaleModeNearest);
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
