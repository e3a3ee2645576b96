#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/ui/UIEventSystem.h"

namespace {

using eng::Rect;
using eng::Vec2;

void ExpectRect(Rect actual, Rect expected, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_NEAR(actual.x, expected.x, 0.05f);
  EXPECT_NEAR(actual.y, expected.y, 0.05f);
  EXPECT_NEAR(actual.width, expected.width, 0.05f);
  EXPECT_NEAR(actual.height, expected.height, 0.05f);
}

// One layout, laid out on two screen aspects: every rect keeps to its anchors.
TEST(UiRectTransform, AnchoredRectsFollowTheScreenAspect) {
  eng::Engine engine;
  eng::GameObject* canvas = ui_test::MakeCanvas(engine);  // match 0.5
  eng::RectTransform* badge = ui_test::MakeRect(
      engine, canvas, "Badge", ui_test::RectPlacement().Anchor({1, 1}).Pivot({1, 1}).At({-20, -30}).Size({100, 50}));
  eng::RectTransform* panel =
      ui_test::MakeRect(engine, canvas, "Panel", ui_test::RectPlacement().Anchors({0, 0}, {1, 1}).Size({-40, -40}));
  eng::RectTransform* bar = ui_test::MakeRect(
      engine, canvas, "Bar", ui_test::RectPlacement().Anchor({0.5f, 0}).Pivot({0.5f, 0}).At({0, 10}).Size({300, 60}));
  eng::RectTransform* inPanel =
      ui_test::MakeRect(engine, &panel->gameObject(), "InPanel",
                        ui_test::RectPlacement().Anchor({0, 0.5f}).Pivot({0, 0.5f}).At({10, 0}).Size({50, 50}));
  eng::RectTransform* band = ui_test::MakeRect(
      engine, &panel->gameObject(), "Band", ui_test::RectPlacement().Anchors({0, 0.25f}, {1, 0.75f}).Size({0, 0}));

  struct Screen {
    int width, height;
    float scale;
  };
  for (Screen s : {Screen{1080, 1920, 1.0f}, Screen{1440, 1920, 1.1547005f}}) {
    // The same objects, resized in place: nothing may keep the old screen's numbers.
    engine.screen().width = s.width;
    engine.screen().height = s.height;
    SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
    float W = float(s.width) / s.scale, H = float(s.height) / s.scale;
    auto* c = canvas->GetComponent<eng::Canvas>();
    EXPECT_NEAR(c->size().x, W, 0.05f);
    EXPECT_NEAR(c->size().y, H, 0.05f);

    ExpectRect(badge->canvasRect(), {W - 120, H - 80, 100, 50}, "badge in the top-right corner");
    ExpectRect(panel->canvasRect(), {20, 20, W - 40, H - 40}, "panel stretched with a margin");
    ExpectRect(bar->canvasRect(), {W / 2 - 150, 10, 300, 60}, "bar on the bottom edge");
    ExpectRect(inPanel->canvasRect(), {30, H / 2 - 25, 50, 50}, "child pinned to its parent's left edge");
    float bandHeight = (H - 40) / 2;
    ExpectRect(band->canvasRect(), {20, 20 + bandHeight / 2, W - 40, bandHeight}, "band stretched across the middle");
    // Screen pixels are canvas units times the scale factor.
    Rect px = badge->screenRect();
    ExpectRect(px, {(W - 120) * s.scale, (H - 80) * s.scale, 100 * s.scale, 50 * s.scale}, "badge in pixels");
    // The pivot is the world position, in screen pixels.
    EXPECT_NEAR(badge->transform().position().x, float(s.width) - 20 * s.scale, 0.05f);
    EXPECT_NEAR(badge->transform().position().y, float(s.height) - 30 * s.scale, 0.05f);
  }
}

TEST(UiRectTransform, MovingTheTransformMovesTheAnchoredPosition) {
  eng::Engine engine;
  eng::GameObject* canvas = ui_test::MakeCanvas(engine);
  eng::RectTransform* badge = ui_test::MakeRect(
      engine, canvas, "Badge", ui_test::RectPlacement().Anchor({1, 1}).Pivot({1, 1}).At({-20, -30}).Size({100, 50}));
  // A tween or a shake moves the Transform; the rect goes with it ...
  eng::Vec3 local = badge->transform().localPosition();
  badge->transform().SetLocalPosition(local + eng::Vec3{-5, 7, 0});
  EXPECT_EQ(badge->anchoredPosition(), (Vec2{-25, -23}));
  // ... and stays anchored to the corner when the screen changes.
  engine.screen().width = 1440;
  Rect r = badge->canvasRect();
  Vec2 size = badge->canvas()->size();
  EXPECT_NEAR(r.x + r.width, size.x - 25, 0.05f);
  EXPECT_NEAR(r.y + r.height, size.y - 23, 0.05f);
  // Placing it by world (screen pixel) position works as for any Transform.
  badge->transform().SetPosition({700, 800, 0});
  EXPECT_NEAR(badge->screenRect().x + badge->screenRect().width, 700, 0.05f);
}

// Scale and z rotation of the Transform turn and scale the rect about its pivot, and the
// hit test follows.
TEST(UiRectTransform, HitTestFollowsScaleAndRotation) {
  eng::Engine engine;  // 1080 x 1920, scale 1: canvas units are pixels
  eng::GameObject* canvas = ui_test::MakeCanvas(engine);
  eng::RectTransform* button =
      ui_test::MakeRect(engine, canvas, "Button", ui_test::RectPlacement().Size({200, 100}));
  const Vec2 centre{540, 960};
  struct Case {
    const char* what;
    eng::Vec3 scale;
    float rotation;
    Vec2 offset;  // from the centre
    bool hit;
  };
  const Case cases[] = {
      {"inside, unscaled", {1, 1, 1}, 0, {90, 40}, true},
      {"outside, unscaled", {1, 1, 1}, 0, {150, 0}, false},
      {"outside unscaled, inside at scale 2", {2, 2, 1}, 0, {150, 80}, true},
      {"inside unscaled, outside at scale 0.5", {0.5f, 0.5f, 1}, 0, {90, 0}, false},
      {"above the unturned rect, inside turned 90 degrees", {1, 1, 1}, 90, {0, 90}, true},
      {"beside the unturned rect's width, outside turned", {1, 1, 1}, 90, {90, 0}, false},
      {"the centre of a rect scaled to nothing", {0, 0, 1}, 0, {0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    button->transform().SetLocalScale(c.scale);
    button->transform().SetLocalEulerAngles({0, 0, c.rotation});
    EXPECT_EQ(button->ContainsScreenPoint(centre + c.offset), c.hit);
  }
}

}  // namespace
