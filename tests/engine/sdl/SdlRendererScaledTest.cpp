// Stretched copies for the software renderer, on a real offscreen software renderer.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/sdl/SdlContext.h"
#include "engine/sdl/SdlRendererScaled.h"
#include "engine/sdl/SdlWindow.h"
#include "support/ScopedEnv.h"

namespace {

struct SdlRendererScaledTest : ::testing::Test {
  test::ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};
  eng::sdl::SdlContext context;
  eng::sdl::SdlWindow window;
  SDL_Renderer* renderer = nullptr;

  void SetUp() override {
    ASSERT_TRUE(context.ok()) << context.error();
    eng::sdl::WindowConfig config;
    config.visible = false;
    config.vsync = false;
    config.renderer = "software";
    config.width = 600;
    config.height = 700;
    ASSERT_TRUE(window.Open(config));
    renderer = window.renderer();
  }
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
