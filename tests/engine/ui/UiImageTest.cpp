/*
 * Checks two small rules of the image component without a canvas: how the fill amount is limited
 * and which of two sprites is in use.
 */
#include "engine/ui/UiImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "UiTestKit.h"

namespace {

TEST(UiImage, FillAmountStaysWithinZeroAndOne) {
  eng::Engine engine;
  auto* image = engine.CreateObject("Bar")->AddComponent<eng::UiImage>();
  EXPECT_EQ(image->fillAmount(), 1) << "full until told otherwise";
  struct Case {
    float in, out;
  };
  const Case cases[] = {{0.25f, 0.25f},
                        {-0.5f, 0},
                        {1.5f, 1},
                        {std::numeric_limits<float>::infinity(), 1},
                        {-std::numeric_limits<float>::infinity(), 0},
                        {std::nanf(""), 0}};
  // All cases share one image, so each value must replace the last. NaN needs its own rule, as it
  // compares false with both limits, and it would fail this check if stored because it equals
  // nothing.
  for (Case c : cases) {
    image->SetFillAmount(c.in);
    EXPECT_EQ(image->fillAmount(), c.out) << "set to " << c.in;
  }
}

TEST(UiImage, OverrideSpriteIsDrawnWhileSet) {
  eng::Engine engine;
  auto* image = engine.CreateObject("Tile")->AddComponent<eng::UiImage>();
  image->sprite = "tile";
  EXPECT_EQ(image->activeSprite(), "tile");
  image->overrideSprite = "tile_locked";
  EXPECT_EQ(image->activeSprite(), "tile_locked");
  // An empty name means no override. The base sprite was kept underneath and shows again.
  image->overrideSprite.clear();
  EXPECT_EQ(image->activeSprite(), "tile");
}

}  // namespace
