#include "engine/ui/CanvasScaler.h"

#include <gtest/gtest.h>

#include "UiTestKit.h"

namespace {

struct ScaleCase {
  int width, height;
  float match;
  float scale;
};

TEST(UiCanvasScaler, ScaleBlendsWidthAndHeightInLogSpace) {
  const ScaleCase cases[] = {
      {1080, 1920, 0.5f, 1.0f},     // the reference screen
      {1440, 1920, 0.0f, 1.3333f},  // wider: width alone
      {1440, 1920, 1.0f, 1.0f},     // wider: height alone
      {1440, 1920, 0.5f, 1.1547f},  // wider, halfway: sqrt(4/3)
      {2160, 960, 0.5f, 1.0f},      // twice as wide and half as high cancel out
      {540, 960, 0.5f, 0.5f},       // half the reference each way
      {1440, 1920, 3.0f, 1.0f},     // match beyond 1 counts as 1
      {0, 0, 0.5f, 1.0f},           // a minimised window keeps the layout finite
  };
  for (const ScaleCase& c : cases) {
    eng::Engine engine;
    engine.screen().width = c.width;
    engine.screen().height = c.height;
    eng::GameObject* canvasObj = ui_test::MakeCanvas(engine, "Canvas", 0, c.match);
    auto* canvas = canvasObj->GetComponent<eng::Canvas>();
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-3f);
    EXPECT_NEAR(canvas->size().x * canvas->scaleFactor(), float(c.width), 1e-2f);
    EXPECT_NEAR(canvas->size().y * canvas->scaleFactor(), float(c.height), 1e-2f);
  }
}

}  // namespace
