// Stretched copies for the software renderer, on a real offscreen software renderer.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/sdl/SdlBlendCopy.h"
#include "engine/sdl/SdlContext.h"
#include "engine/sdl/SdlRendererScaled.h"
#include "engine/sdl/SdlWindow.h"
#include "SdlTestKit.h"

namespace {

struct SdlRendererScaledTest : ::testing::Test {
  sdl_test::SoftwareWindow screen;
  SDL_Renderer* renderer = nullptr;

  void SetUp() override { ASSERT_TRUE(renderer = screen.Open(600, 700)); }
  // size x size (64 unless given): the left half red, the right half blue; alpha as given.
  SDL_Texture* Art(Uint8 alpha, int w = 64, int h = 64) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect left{0, 0, w / 2, h}, right{w / 2, 0, w - w / 2, h};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, alpha));
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, alpha));
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
  }
  // The texture drawn over the whole screen on grey, read back at (x, y).
  Uint32 DrawnAt(SDL_Texture* t, int x, int y) {
    SDL_SetRenderDrawColor(renderer, 128, 128, 128, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, t, nullptr, nullptr);
    Uint32 pixel = 0;
    SDL_Rect at{x, y, 1, 1};
    SDL_RenderReadPixels(renderer, &at, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    return pixel & 0xFFFFFF;
  }
  static bool Blends(SDL_Texture* t) {
    SDL_BlendMode mode = SDL_BLENDMODE_INVALID;
    SDL_GetTextureBlendMode(t, &mode);
    return mode != SDL_BLENDMODE_NONE;
  }
};

TEST_F(SdlRendererScaledTest, ArtHeldAtOneSizeAndTintIsStretchedOnceAndLetGoWhenNoLongerDrawn) {
  SDL_Texture* art = Art(255);
  eng::sdl::SdlRendererScaled scaled(renderer);
  const eng::sdl::SdlRendererScaled::Key key{art, 600, 700, {255, 255, 0, 255}, true};  // tinted yellow
  EXPECT_EQ(scaled.For(key), nullptr) << "seen once: drawn as it is";
  scaled.EndFrame();
  SDL_Texture* copy = scaled.For(key);
  ASSERT_NE(copy, nullptr) << "held for a second frame";
  EXPECT_FALSE(Blends(copy)) << "opaque art under an opaque tint";
  // The tint is in the copy: red stays red, blue under a yellow tint goes black.
  EXPECT_EQ(DrawnAt(copy, 100, 350), 0xFF0000u);
  EXPECT_EQ(DrawnAt(copy, 500, 350), 0x000000u);
  scaled.EndFrame();
  EXPECT_EQ(scaled.For(key), copy) << "kept while drawn";

  for (int i = 0; i < 3; ++i) scaled.EndFrame();
  EXPECT_EQ(scaled.For(key), nullptr) << "let go after frames without it; starts over";
  SDL_DestroyTexture(art);
}

TEST_F(SdlRendererScaledTest, OnlyOpaqueArtUnderAnOpaqueTintIsCopiedWithoutBlending) {
  SDL_Texture* solid = Art(255);
  SDL_Texture* veil = Art(128);
  eng::sdl::SdlRendererScaled scaled(renderer);
  const eng::sdl::SdlRendererScaled::Key keys[] = {
      {solid, 600, 700, {255, 255, 255, 255}, true},  // copied, no blend
      {solid, 600, 700, {255, 255, 255, 200}, true},  // faded
      {veil, 600, 700, {255, 255, 255, 255}, false},  // see-through art
      {solid, 300, 300, {255, 255, 255, 255}, true},  // small: stretched as it is drawn
  };
  for (int frame = 0; frame < 2; ++frame) {
    for (const auto& key : keys) scaled.For(key);
    scaled.EndFrame();
  }
  EXPECT_FALSE(Blends(scaled.For(keys[0])));
  EXPECT_TRUE(Blends(scaled.For(keys[1])));
  EXPECT_TRUE(Blends(scaled.For(keys[2])));
  EXPECT_EQ(scaled.For(keys[3]), nullptr);
  // A faded copy still blends: half of the grey shows through.
  SDL_Texture* faded = scaled.For(keys[1]);
  ASSERT_NE(faded, nullptr);
  const Uint32 p = DrawnAt(faded, 100, 350);
  EXPECT_NEAR(int(p >> 16 & 255), (255 * 200 + 128 * 55) / 255, 3);
  EXPECT_NEAR(int(p & 255), 128 * 55 / 255, 3);
  SDL_DestroyTexture(solid);
  SDL_DestroyTexture(veil);
}

// Art already at its drawn size is drawn as it is, unless tinted: then the tint is applied
// once, into a copy.
TEST_F(SdlRendererScaledTest, TintedArtAtItsOwnSizeGetsACopyWithTheTintApplied) {
  SDL_Texture* art = Art(255, 600, 700);
  eng::sdl::SdlRendererScaled scaled(renderer);
  const eng::sdl::SdlRendererScaled::Key plain{art, 600, 700, {255, 255, 255, 255}, true};
  const eng::sdl::SdlRendererScaled::Key tinted{art, 600, 700, {255, 255, 0, 255}, true};
  for (int frame = 0; frame < 2; ++frame) {
    EXPECT_EQ(scaled.For(plain), nullptr) << "frame " << frame;
    scaled.For(tinted);
    scaled.EndFrame();
  }
  SDL_Texture* copy = scaled.For(tinted);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(DrawnAt(copy, 100, 350), 0xFF0000u);
  EXPECT_EQ(DrawnAt(copy, 500, 350), 0x000000u) << "blue under a yellow tint";
  SDL_DestroyTexture(art);
}

}  // namespace

// The game's art as SdlTextures makes it: RGBA32, linear, blended.
static SDL_Texture* GameArt(SDL_Renderer* renderer, const char* file) {
  const std::string path = std::string(BRINEWICK_SOURCE_DIR) + "/assets/sprites/" + file;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, rgba);
  SDL_FreeSurface(rgba);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

static std::vector<Uint32> Screen(SDL_Renderer* renderer) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  std::vector<Uint32> pixels(size_t(w) * size_t(h));
  SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
  return pixels;
}

TEST_F(SdlRendererScaledTest, SmallArtCopiedAtItsDrawnSizeGivesSdlsOwnStretchPixelForPixel) {
  eng::sdl::SdlRendererScaled scaled(renderer);
  struct Art {
    const char* file;
    float w, h;
  };
  // A shark, a gate, smoke and a bubble at the sizes the pool draws them, at fractional
  // places and sizes, some over the screen's edge, tinted and faded.
  const Art arts[] = {{"shark_grey.svg", 160, 100}, {"gate_up.svg", 320.4f, 80.7f}, {"smoke.svg", 50, 50},
                      {"bubble.svg", 15.3f, 15.8f}};
  struct Place {
    float x, y;
    Uint8 r, g, b, a;
  };
  const Place places[] = {{10.25f, 20.5f, 255, 255, 255, 255},  {-30.7f, 300.1f, 255, 255, 255, 128},
                          {500.5f, 650.9f, 200, 120, 255, 255}, {250.0f, 100.0f, 90, 255, 40, 77},
                          {560.3f, 680.5f, 255, 200, 200, 200}};
  for (const Art& art : arts) {
    SDL_Texture* source = GameArt(renderer, art.file);
    ASSERT_NE(source, nullptr) << art.file;
    std::vector<Uint32> frames[3];
    for (int frame = 0; frame < 3; ++frame) {
      SDL_SetRenderDrawColor(renderer, 30, 90, 140, 255);
      SDL_RenderClear(renderer);
      for (const Place& p : places) {
        SDL_SetTextureColorMod(source, p.r, p.g, p.b);
        SDL_SetTextureAlphaMod(source, p.a);
        const SDL_FRect to{p.x, p.y, art.w, art.h};
        // Frame 0 draws SDL's own stretch; the copy is there once the size has held.
        SDL_Texture* copy = frame == 0 ? nullptr : scaled.AtSize(source, int(art.w), int(art.h));
        if (frame > 0) {
          EXPECT_NE(copy, nullptr) << art.file;
        }
        SDL_RenderCopyF(renderer, copy ? copy : source, nullptr, &to);
      }
      frames[frame] = Screen(renderer);
      if (frame == 0) {
        EXPECT_EQ(scaled.AtSize(source, int(art.w), int(art.h)), nullptr);  // seen once
      }
      scaled.EndFrame();
    }
    EXPECT_TRUE(frames[0] == frames[1]) << art.file;
    EXPECT_TRUE(frames[0] == frames[2]) << art.file;
    SDL_DestroyTexture(source);
  }
}

TEST_F(SdlRendererScaledTest, ArtAlreadyAtItsSizeOrLargeGetsNoCopyAtSize) {
  eng::sdl::SdlRendererScaled scaled(renderer);
  SDL_Texture* art = Art(255);
  SDL_SetTextureScaleMode(art, SDL_ScaleModeLinear);
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(scaled.AtSize(art, 64, 64), nullptr);
    EXPECT_EQ(scaled.AtSize(art, 600, 700), nullptr);
    scaled.EndFrame();
  }
  SDL_SetTextureScaleMode(art, SDL_ScaleModeNearest);
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(scaled.AtSize(art, 30, 30), nullptr);  // SDL's nearest stretch is not a plain one
    scaled.EndFrame();
  }
  SDL_DestroyTexture(art);
}

// Untinted big art is stretched by our rows, not through a target: the copy must hold the
// bytes SDL's copy into a target gives, in either byte order, up and down.
TEST_F(SdlRendererScaledTest, UntintedCopiesHoldSdlsStretchByteForByte) {
  struct Size {
    int fromW, fromH, w, h;
  };
  const Size sizes[] = {{301, 211, 611, 530}, {1201, 907, 700, 401}};
  uint32_t state = 5;
  for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888})
    for (const Size& s : sizes) {
      SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, s.fromW, s.fromH, 32, format);
      for (int y = 0; y < s.fromH; ++y)
        for (int x = 0; x < s.fromW; ++x)
          reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels->pixels) + y * pixels->pitch)[x] =
              state = state * 1664525u + 1013904223u;
      SDL_Texture* art = eng::sdl::TextureWithPixels(renderer, pixels);
      SDL_FreeSurface(pixels);
      ASSERT_NE(art, nullptr);
      SDL_SetTextureScaleMode(art, SDL_ScaleModeLinear);

      SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, s.w, s.h);
      ASSERT_EQ(SDL_SetRenderTarget(renderer, target), 0);
      SDL_SetTextureBlendMode(art, SDL_BLENDMODE_NONE);
      SDL_RenderCopy(renderer, art, nullptr, nullptr);
      SDL_SetTextureBlendMode(art, SDL_BLENDMODE_BLEND);
      std::vector<Uint32> want(size_t(s.w) * size_t(s.h));
      ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, want.data(), s.w * 4), 0);
      SDL_SetRenderTarget(renderer, nullptr);
      SDL_DestroyTexture(target);

      eng::sdl::SdlRendererScaled scaled(renderer);
      const eng::sdl::SdlRendererScaled::Key key{art, s.w, s.h, {255, 255, 255, 200}, false};
      scaled.For(key);
      scaled.EndFrame();
      SDL_Texture* copy = scaled.For(key);
      ASSERT_NE(copy, nullptr);
      void* got = nullptr;
      int pitch = 0;
      ASSERT_EQ(SDL_LockTexture(copy, nullptr, &got, &pitch), 0);
      for (int y = 0; y < s.h; ++y)
        ASSERT_EQ(std::memcmp(static_cast<Uint8*>(got) + y * pitch, want.data() + size_t(y) * size_t(s.w), size_t(s.w) * 4), 0)
            << SDL_GetPixelFormatName(format) << " " << s.fromW << "x" << s.fromH << " to " << s.w << "x" << s.h << " row " << y;
      SDL_UnlockTexture(copy);
      SDL_DestroyTexture(art);
    }
}
