// Art rasters: flat rectangles never reach the rasteriser, prepared art is the same raster
// a first show would have made, big stretched art gets a copy at its drawn size.
#include "SdlTestKit.h"

namespace {

// The rectangle fills the whole view box in one opaque colour, which is what makes this art flat.
const char* kFlatBlue = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">
<rect x="0" y="0" width="16" height="16" fill="#2040FF"/></svg>)";
// The circle leaves clear corners, so this art has to be rasterised.
const char* kDisc = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
<circle cx="32" cy="32" r="30" fill="#FF2010"/></svg>)";

class SdlTexturesTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SdlTexturesTest, FlatArtIsOneTinyTextureAtEverySize) {
  sdl_test::OffscreenScene scene(GetParam());
  if (!scene.shot->ok()) GTEST_SKIP() << GetParam() << " renderer does not start here";
  scene.WriteSprite("blue.svg", kFlatBlue);
  eng::sdl::SdlTextures& textures = scene.shot->drawer()->textures();
  // A request for 3000 px still gives the 16 px of the file, since a flat colour can be stretched
  // without loss.
  const eng::sdl::SpriteTexture& big = textures.Get("blue", 3000, 3000);
  EXPECT_EQ(big.width, 16);
  EXPECT_EQ(big.height, 16);
  EXPECT_FALSE(big.placeholder);
  textures.Get("blue", 20, 20);
  // Asking again at 20 px reuses the same texture instead of adding one per size.
  EXPECT_EQ(textures.rasterCount(), 1u);
  SDL_Surface* pixels = textures.Pixels("blue", 3000, 3000);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(pixels->w, 16);
  const Uint8* p = static_cast<const Uint8*>(pixels->pixels);
  EXPECT_EQ(p[0], 0x20);
  EXPECT_EQ(p[1], 0x40);
  EXPECT_EQ(p[2], 0xFF);
  EXPECT_EQ(p[3], 0xFF);

  // Drawn big, it is its colour edge to edge.
  scene.Sprite("Blue", "blue", {0, 0, 0}, {4, 8});
  sdl_test::Picture pic(scene.Capture("flat"));
  ASSERT_TRUE(pic.ok());
  EXPECT_TRUE(sdl_test::Near(pic.At(100, 200), {0x20, 0x40, 0xFF})) << pic.At(100, 200);
  // The sprite covers columns 20 to 180 and rows 40 to 360, so this is 2 px inside its corner,
  // where stretching could blend in a clear border.
  EXPECT_TRUE(sdl_test::Near(pic.At(22, 42), {0x20, 0x40, 0xFF})) << pic.At(22, 42);
}

TEST_P(SdlTexturesTest, PreparedArtIsTheRasterAFirstShowWouldMake) {
  sdl_test::OffscreenScene scene(GetParam());
  if (!scene.shot->ok()) GTEST_SKIP() << GetParam() << " renderer does not start here";
  scene.WriteSprite("disc.svg", kDisc);
  scene.WriteSprite("flat.svg", kFlatBlue);
  eng::sdl::SdlTextures& textures = scene.shot->drawer()->textures();
  // Prepare comes before the first Get, which should then find the raster ready.
  textures.Prepare("disc", 700, 700);
  textures.Prepare("disc", 700, 700);  // asked twice: one raster
  textures.Prepare("flat", 700, 700);  // nothing to prepare
  // No such file exists; preparing it must neither fail nor count as a raster.
  textures.Prepare("nowhere", 700, 700);
  const eng::sdl::SpriteTexture& tex = textures.Get("disc", 700, 700);
  // The raster is made larger than asked, 768 for 700.
  EXPECT_EQ(tex.width, 768);
  EXPECT_FALSE(tex.placeholder);
  // Four Prepare calls and one Get leave a single raster, the disc's.
  EXPECT_EQ(textures.rasterCount(), 1u);
  SDL_Surface* pixels = textures.Pixels("disc", 700, 700);
  ASSERT_NE(pixels, nullptr);
  // Half of 768 is 384: the offset is 384 rows of pitch bytes plus 384 pixels of 4 bytes.
  const Uint8* centre = static_cast<const Uint8*>(pixels->pixels) + 384 * pixels->pitch + 384 * 4;
  EXPECT_EQ(centre[0], 0xFF);
  EXPECT_EQ(centre[3], 0xFF);
}

// Whether art is opaque edge to edge is read off its pixels once: only such art may hide
// what is under it.
TEST_P(SdlTexturesTest, ArtKnowsWhetherEveryTexelIsOpaque) {
  sdl_test::OffscreenScene scene(GetParam());
  if (!scene.shot->ok()) GTEST_SKIP() << GetParam() << " renderer does not start here";
  scene.WriteSprite("disc.svg", kDisc);
  scene.WriteSprite("card.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
<rect width="64" height="64" fill="#103050"/><circle cx="32" cy="32" r="20" fill="#FFD020"/></svg>)");
  eng::sdl::SdlTextures& textures = scene.shot->drawer()->textures();
  EXPECT_FALSE(textures.Get("disc", 100, 100).opaque) << "transparent corners";
  EXPECT_TRUE(textures.Get("card", 100, 100).opaque);
  textures.Prepare("card", 700, 700);
  EXPECT_TRUE(textures.Get("card", 700, 700).opaque) << "prepared on a worker";
}

// Big art drawn stretched gets a copy at its drawn size on the software renderer: the
// ladder's raster stretched once, on a worker. A new size replaces it.
TEST_P(SdlTexturesTest, AnExactCopyIsTheArtAtTheDrawnSizeAndFollowsANewSize) {
  sdl_test::OffscreenScene scene(GetParam());
  if (!scene.shot->ok()) GTEST_SKIP() << GetParam() << " renderer does not start here";
  scene.WriteSprite("card.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
<rect width="64" height="64" fill="#103050"/><circle cx="32" cy="32" r="20" fill="#FFD020"/></svg>)");
  scene.WriteSprite("flat.svg", kFlatBlue);
  eng::sdl::SdlTextures& textures = scene.shot->drawer()->textures();
  textures.PrepareExact("card", 300, 500);
  textures.PrepareExact("flat", 300, 500);
  if (std::string(GetParam()) != "software") {
    EXPECT_EQ(textures.Exact("card", 300, 500), nullptr) << "the GPU stretches for free";
    EXPECT_EQ(textures.Get("card", 300, 500).width, 512) << "the usual raster, prepared";
    return;
  }
  EXPECT_EQ(textures.Exact("flat", 300, 500), nullptr) << "flat art is a fill";
  const eng::sdl::SpriteTexture* copy = textures.Exact("card", 300, 500);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->width, 300);
  EXPECT_EQ(copy->height, 500);
  EXPECT_TRUE(copy->opaque);
  EXPECT_EQ(textures.Exact("card", 320, 500), nullptr) << "only at its own size";

  // Asked at two more sizes while the first is being made: the last one asked for wins.
  textures.PrepareExact("card", 400, 600);
  textures.PrepareExact("card", 360, 640);
  for (int frame = 0; frame < 500 && !textures.Exact("card", 360, 640); ++frame) {
    textures.UploadOnePrepared();
    SDL_Delay(2);
  }
  copy = textures.Exact("card", 360, 640);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(textures.Exact("card", 300, 500), nullptr) << "the old copy is let go";
  EXPECT_EQ(textures.rasterCount(), 0u) << "the copy stands in for the ladder's raster";
}

INSTANTIATE_TEST_SUITE_P(Renderers, SdlTexturesTest, ::testing::ValuesIn(sdl_test::kRenderers));

}  // namespace
