// The "grayscale" material draws a sprite in shades of grey (locked characters).
#include <memory>

#include "SdlTestKit.h"
#include "engine/render/Material.h"

namespace {

using sdl_test::Picture;
using sdl_test::Rgb;

// Each parameter is a renderer name, so the test runs once per renderer with a scene of its own.
class SdlGrayscale : public ::testing::TestWithParam<const char*> {};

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
  // At 40 px a unit around the centre (100, 200), world x -1.5 and 1.5 are columns 40 and 160:
  // both samples are sprite centres, clear of blended edges.
  Rgb colour = pic.At(40, 200), locked = pic.At(160, 200);
  EXPECT_GT(colour.r, colour.g + 100) << colour;
  EXPECT_LE(std::abs(locked.r - locked.g), 2) << locked;
  EXPECT_LE(std::abs(locked.g - locked.b), 2) << locked;
  // Plain black would pass both grey checks above, and the background's red is only 0x20 = 32, so
  // the floor of 60 rules out both.
  EXPECT_GT(locked.r, 60) << "a grey of the sprite, not the background: " << locked;
}

INSTANTIATE_TEST_SUITE_P(Renderers, SdlGrayscale, ::testing::ValuesIn(sdl_test::kRenderers));

}  // namespace
