// The "grayscale" material draws a sprite in shades of grey (locked characters).
#include <memory>
#include <string>

#include "SdlTestKit.h"
#include "engine/render/Material.h"

namespace {

using sdl_test::Picture;
using sdl_test::Rgb;

class SdlGrayscale : public ::testing::TestWithParam<const char*> {};

// Draws the same art twice in one picture, with and without the material, so the coloured sprite
// shows that the grey comes from the material and not from the renderer or the capture.
TEST_P(SdlGrayscale, GrayscaleMaterialDropsTheColourButKeepsTheShape) {
  sdl_test::OffscreenScene scene(GetParam());
  if (!scene.shot->ok()) GTEST_SKIP() << GetParam() << " renderer does not start here";
  scene.WriteSprite("red.svg",
                    "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'>"
                    "<rect width='64' height='64' fill='#ff2010'/></svg>");
  scene.Sprite("Colour", "red", {-1.5f, 0, 0}, {1, 1});
  scene.Sprite("Locked", "red", {1.5f, 0, 0}, {1, 1})->SetMaterial(std::make_shared<eng::Material>("grayscale"));
  Picture pic(scene.Capture("gray"));
  ASSERT_TRUE(pic.ok());
  Rgb colour = pic.At(40, 200), locked = pic.At(160, 200);
  // The fill has red 255 and green 32, a gap of 223, so 100 leaves ample room. The grey sprite's
  // channels may differ by 2 for rounding.
  EXPECT_GT(colour.r, colour.g + 100) << colour;
  EXPECT_LE(std::abs(locked.r - locked.g), 2) << locked;
  EXPECT_LE(std::abs(locked.g - locked.b), 2) << locked;
  EXPECT_GT(locked.r, 60) << "a grey of the sprite, not the background: " << locked;
}

// Grey art made ahead on a worker (the shop's locked characters) draws as the grey made
// when first drawn.
TEST_P(SdlGrayscale, GreyPreparedAheadMatchesGreyMadeOnTheSpot) {
  sdl_test::OffscreenScene scene(GetParam());
  if (!scene.shot->ok()) GTEST_SKIP() << GetParam() << " renderer does not start here";
  const std::string art =
      "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'>"
      "<rect width='64' height='64' fill='#ff2010'/><circle cx='32' cy='32' r='20' fill='#10c040'/></svg>";
  scene.WriteSprite("ahead.svg", art);
  // The same art under a second name, so that preparing "ahead" does not also prepare this one.
  scene.WriteSprite("onthespot.svg", art);
  auto grey = std::make_shared<eng::Material>("grayscale");
  scene.Sprite("Ahead", "ahead", {-1.5f, 0, 0}, {1, 1})->SetMaterial(grey);
  scene.Sprite("OnTheSpot", "onthespot", {1.5f, 0, 0}, {1, 1})->SetMaterial(grey);
  // Has to come before Capture, which draws both sprites. World x of -1.5 and 1.5 land on pixels
  // 40 and 160, so a unit is 40 pixels, the size prepared here.
  scene.shot->drawer()->textures().Prepare("ahead", 40, 40, true);
  Picture pic(scene.Capture("grey-ahead"));
  ASSERT_TRUE(pic.ok());
  // At 40 pixels for 64 units of art the circle's radius is 12.5 pixels, so 0 samples the circle
  // and -15 and 15 the rect around it. The two sprites must match exactly, with no tolerance.
  for (int dy : {-15, 0, 15}) {
    Rgb ahead = pic.At(40, 200 + dy), spot = pic.At(160, 200 + dy);
    EXPECT_EQ(ahead.r, spot.r) << dy;
    EXPECT_EQ(ahead.g, spot.g) << dy;
    EXPECT_EQ(ahead.b, spot.b) << dy;
    EXPECT_LE(std::abs(ahead.r - ahead.g), 2) << "grey, not colour: " << ahead;
  }
}

// Runs each test above once for every renderer listed; one that does not start on this machine is
// skipped, not failed.
INSTANTIATE_TEST_SUITE_P(Renderers, SdlGrayscale, ::testing::ValuesIn(sdl_test::kRenderers));

}  // namespace
