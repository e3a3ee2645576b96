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

// The canvas keeps the scaler it found: the one that counts must still be the first live
// one on the object, as scalers come and go.
TEST(UiCanvasScaler, TheScaleFollowsTheScalersThatComeAndGo) {
  eng::Engine engine;
  engine.screen().width = 540;
  engine.screen().height = 960;
  eng::GameObject* obj = engine.CreateObject("Canvas");
  auto* rect = obj->AddComponent<eng::RectTransform>();
  auto* canvas = obj->AddComponent<eng::Canvas>();
  auto sizeX = [&] { return rect->rect().width; };
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1) << "no scaler";
  EXPECT_FLOAT_EQ(sizeX(), 540);

  auto* half = obj->AddComponent<eng::CanvasScaler>();  // 540 wide on a 1080 reference: 0.5
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f) << "one added";
  EXPECT_FLOAT_EQ(sizeX(), 1080);

  auto* quarter = obj->AddComponent<eng::CanvasScaler>();
  quarter->referenceResolution = {2160, 3840};
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f) << "a second one: the first still counts";

  engine.Destroy(half);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.25f) << "the first being destroyed";
  EXPECT_FLOAT_EQ(sizeX(), 2160);
  engine.Step(1.0 / 60);
  engine.Destroy(quarter);
  engine.Step(1.0 / 60);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1) << "none left";
  EXPECT_FLOAT_EQ(sizeX(), 540);
}

}  // namespace
