/*
 * Checks how the scene adapts to screens of different shape, together with the tiling, colour fade
 * and shake of the camera's view. ScreenRig builds one scene holding the fitting components, and
 * ExpectFit restates their rules as arithmetic so that the same checks serve the first frame and
 * each later resize. The remaining tests use ScreenToolsTest, a square 10 x 10 view to which each
 * test adds the component it needs. Resizes are written straight into the engine's screen and take
 * effect on the frames stepped afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasScaler.h"
#include "game/gameplay/CameraColorTo.h"
#include "game/gameplay/CameraResizer.h"
#include "game/gameplay/ResizerForCamera.h"
#include "game/gameplay/ShakeCamera.h"
#include "game/gameplay/TiledSprite.h"
#include "game/gameplay/iPhoneXAutoMove.h"
#include "game/gameplay/iPhoneXAutoScale.h"
#include "game/gameplay/iPhoneXUIScaler.h"

namespace {

using eng::Vec3;

constexpr double kDt = 1.0 / 60.0;
constexpr Vec3 kMoverStart{1, 1, 0};
constexpr Vec3 kOffsetPortrait{0, -1, 0};
constexpr Vec3 kOffsetLandscape{0.5f, 0, 0};
constexpr Vec3 kDefScale{2, 2, 1};

void ExpectVec(Vec3 actual, Vec3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// The fitting parts as the game scene uses them: a camera fitted to a 10.8 x 19.2 frame,
// a pool covering the view, and one object of each aspect rule.
struct ScreenRig {
  eng::Engine engine{1};
  eng::Camera* cam = nullptr;
  eng::SpriteRenderer* frame = nullptr;
  eng::SpriteRenderer* pool = nullptr;
  eng::GameObject* mover = nullptr;
  iPhoneXAutoMove* move = nullptr;
  eng::GameObject* scaled = nullptr;
  eng::CanvasScaler* cs = nullptr;

  // The screen size is set first, so the components never see another shape at their start. The
  // frame has to exist before the camera because CameraResizer is given a pointer to its renderer.
  ScreenRig(int width, int height) {
    Screen(width, height);
    engine.BeginConstruction();
    frame = engine.CreateObject("PoolFrame")->AddComponent<eng::SpriteRenderer>();
    frame->sprite = "pool";
    frame->size = {10.8f, 19.2f};
    eng::GameObject* camObj = engine.CreateObject("Main Camera");
    cam = camObj->AddComponent<eng::Camera>();
    camObj->AddComponent<CameraResizer>()->refSizeSprite = frame;

    eng::GameObject* poolObj = engine.CreateObject("Pool");
    pool = poolObj->AddComponent<eng::SpriteRenderer>();
    pool->size = {10.8f, 19.2f};
    poolObj->AddComponent<ResizerForCamera>()->resizeType = ResizerForCamera::ResizeType::SaveAspect;

    mover = engine.CreateObject("Mover");
    mover->transform().SetPosition(kMoverStart);
    move = mover->AddComponent<iPhoneXAutoMove>();
    move->_offsetPortrait = kOffsetPortrait;
    move->_offsetLandscape = kOffsetLandscape;

    scaled = engine.CreateObject("Scaled");
    scaled->transform().SetLocalScale(kDefScale);
    auto* scale = scaled->AddComponent<iPhoneXAutoScale>();
    scale->_scaleOnLandscape = true;
    scale->_landscapeScaleFactor = 0.5f;
    scale->_scaleOnPortrait = true;
    scale->_portraitScaleFactor = 1.5f;

    eng::GameObject* canvas = engine.CreateObject("Canvas");
    cs = canvas->AddComponent<eng::CanvasScaler>();
    canvas->AddComponent<iPhoneXUIScaler>();
    engine.EndConstruction();
  }
  void Screen(int width, int height) {
    engine.screen().width = width;
    engine.screen().height = height;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kDt);
  }
};

// The view is as tall as the frame on every shape (a desktop window may be landscape).
float ExpectedSize(float) { return 9.6f; }

void ExpectFit(ScreenRig& rig, float aspect, const std::string& what) {
  float size = ExpectedSize(aspect);
  EXPECT_NEAR(rig.cam->orthographicSize, size, 1e-4f) << what;
  // The larger of the two ratios covers the view in both directions, with 10% to spare. At aspect
  // 0.45 the width needs 8.64 / 10.8 = 0.8 and the height 1, giving 1.1; at 2.2 the width needs
  // 42.24 / 10.8 = 3.91, giving about 4.30.
  float cover = std::max(2 * size * aspect / 10.8f, 2 * size / 19.2f) * 1.1f;
  ExpectVec(rig.pool->transform().localScale(), {cover, cover, 1}, what + ": pool");
  // Both comparisons are strict, so aspects of exactly 0.5 and 2 get no offset, a factor of 1 and
  // an even match of 0.5.
  bool tall = aspect < 0.5f, wide = aspect > 2;
  Vec3 offset = tall ? kOffsetPortrait : wide ? kOffsetLandscape : Vec3{};
  ExpectVec(rig.mover->transform().position(), kMoverStart + offset, what + ": moved");
  float factor = tall ? 1.5f : wide ? 0.5f : 1;
  // The factor applies to z as well: a tall screen turns (2, 2, 1) into (3, 3, 1.5), a wide one
  // into (1, 1, 0.5).
  ExpectVec(rig.scaled->transform().localScale(), kDefScale * factor, what + ": scaled");
  EXPECT_FLOAT_EQ(rig.cs->matchWidthOrHeight, tall ? 0.627f : wide ? 0.373f : 0.5f) << what;
}

TEST(ScreenFitTest, AspectRulesAtStart) {
  // Exactly 0.5 and exactly 2 are ordinary screens.
  for (int width : {450, 500, 1000, 2000, 2200}) {
    ScreenRig rig(width, 1000);
    rig.Frames(1);
    ExpectFit(rig, float(width) / 1000.0f, "aspect " + std::to_string(width / 1000.0f));
  }
}

TEST(ScreenFitTest, ANewScreenRefitsWithoutAddingUp) {
  ScreenRig rig(1080, 1920);
  rig.Frames(1);
  ExpectFit(rig, 1080.0f / 1920.0f, "phone");
  // Goes from tall straight to wide, then to ordinary and back to tall. Offsets and factors must
  // be taken from the starting values each time: the mover ends at (1, 0, 0) again, where adding
  // up would carry it further away.
  const int widths[] = {450, 2200, 1000, 450};
  for (int width : widths) {
    rig.Screen(width, 1000);
    rig.Frames(1);
    ExpectFit(rig, float(width) / 1000.0f, "resized to " + std::to_string(width) + " x 1000");
  }
}

TEST(ScreenFitTest, AutoMoveMovesOnceWhateverTheEnables) {
  for (bool firstTimeOnly : {true, false}) {
    ScreenRig rig(450, 1000);
    // Set after construction but before the first frame.
    rig.move->_firstTimeOnly = firstTimeOnly;
    rig.Frames(1);
    // Each round disables and enables the mover again; the offset of -1 in y must still be applied
    // just once, with either setting of the flag.
    for (int i = 0; i < 2; ++i) {
      rig.mover->SetActive(false);
      rig.mover->SetActive(true);
    }
    rig.Frames(1);
    ExpectVec(rig.mover->transform().position(), kMoverStart + kOffsetPortrait,
              firstTimeOnly ? "first time only" : "every enable");
  }
}

TEST(ScreenFitTest, ScreenOrFrameWithoutAreaKeepsTheFit) {
  ScreenRig rig(1000, 1000);
  rig.Frames(1);
  eng::LogCapture log;
  // A width of 0 gives an aspect of 0, which would pass for a tall screen and move the object down
  // by 1 if it were not ruled out first.
  rig.Screen(0, 1000);
  rig.Frames(1);
  EXPECT_NEAR(rig.cam->orthographicSize, 9.6f, 1e-4f);
  EXPECT_TRUE(log.Contains("CameraResizer: the screen is 0 x 1000; keeping the current fit"));
  ExpectVec(rig.mover->transform().position(), kMoverStart, "no move on a screen without area");

  rig.Screen(1000, 1000);
  rig.frame->size = {0, 19.2f};
  // A value no fit would produce: a refit would put 9.6 here, so finding 3 shows the camera was
  // left alone. The screen has just changed from 0 x 1000, which sets off the new attempt.
  rig.cam->orthographicSize = 3;
  rig.Frames(1);
  EXPECT_FLOAT_EQ(rig.cam->orthographicSize, 3);
  EXPECT_TRUE(log.Contains("CameraResizer: the reference sprite has no area; keeping the camera's size"));
}

TEST(ScreenFitTest, ResizeTypes) {
  using RT = ResizerForCamera::ResizeType;
  struct Case {
    RT type;
    Vec3 scale;
  };
  // View 10 x 10 over a 4 x 2 sprite: factors 2.5 and 5, times 1.1.
  const Case cases[] = {
      {RT::OnlyX, {2.75f, 1, 1}},
      {RT::OnlyY, {1, 5.5f, 1}},
      {RT::BothXY, {2.75f, 5.5f, 1}},
      {RT::SaveAspect, {5.5f, 5.5f, 1}},
  };
  for (const Case& c : cases) {
    // A new engine for each type, so no camera or sprite is left from the case before.
    eng::Engine engine{1};
    engine.screen().width = engine.screen().height = 1000;
    engine.CreateObject("Main Camera")->AddComponent<eng::Camera>()->orthographicSize = 5;
    engine.BeginConstruction();
    eng::GameObject* obj = engine.CreateObject("Sprite");
    obj->AddComponent<eng::SpriteRenderer>()->size = {4, 2};
    obj->AddComponent<ResizerForCamera>()->resizeType = c.type;
    engine.EndConstruction();
    engine.Step(kDt);
    ExpectVec(obj->transform().localScale(), c.scale, "type " + std::to_string(int(c.type)));
  }
}

struct ScreenToolsTest : ::testing::Test {
  eng::Engine engine{5};
  eng::Camera* cam = nullptr;
  void SetUp() override {
    engine.screen().width = engine.screen().height = 1000;
    cam = engine.CreateObject("Main Camera")->AddComponent<eng::Camera>();
    cam->orthographicSize = 5;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kDt);
  }
  // Zero columns and rows ask the component to work out its own counts; other values are kept as
  // given. The template is taken by value and moved into the component.
  TiledSprite* Tiles(int columns, int rows, eng::Template tile) {
    engine.BeginConstruction();
    auto* tiles = engine.CreateObject("Tiles")->AddComponent<TiledSprite>();
    tiles->columns = columns;
    tiles->rows = rows;
    tiles->tilePrefab = std::move(tile);
    engine.EndConstruction();
    return tiles;
  }
  static eng::Template Tile() {
    return {"Tile", [](eng::GameObject& o) { o.AddComponent<eng::SpriteRenderer>()->size = {2, 2}; }};
  }
};

TEST_F(ScreenToolsTest, TiledSpriteCoversTheViewOrKeepsSceneCounts) {
  TiledSprite* fixed = Tiles(2, 3, Tile());
  // Counts are per side of the origin, so 2 and 3 mean 4 x 6 = 24 tiles.
  EXPECT_EQ(fixed->objects.size(), 24u);

  // View 10 x 10 of 2 x 2 tiles: 3 columns and 3 rows each side of the origin.
  TiledSprite* computed = Tiles(0, 0, Tile());
  EXPECT_EQ(computed->columns, 3);
  EXPECT_EQ(computed->rows, 3);
  ASSERT_EQ(computed->objects.size(), 36u);
  ExpectVec(computed->objects.front()->transform().position(), {-5, -5, 0}, "first tile");
  ExpectVec(computed->objects.back()->transform().position(), {5, 5, 0}, "last tile");

  // A wider screen: the computed counts follow, the scene's stay.
  engine.screen().width = 2000;
  Frames(2);
  EXPECT_EQ(computed->columns, 5);
  EXPECT_EQ(computed->objects.size(), 60u);
  EXPECT_EQ(fixed->objects.size(), 24u);

  size_t before = engine.componentCount();
  fixed->Redraw();
  // The frame lets the removal of the old tiles take effect before counting. Were they kept, the
  // count would grow by at least the 24 new renderers.
  Frames(1);
  EXPECT_EQ(engine.componentCount(), before) << "Redraw replaces the tiles";

  eng::LogCapture log;
  // Without a renderer a tile has no size to divide the view by, so no tile is made and the reason
  // is logged.
  TiledSprite* bare = Tiles(0, 0, {"Bare", [](eng::GameObject&) {}});
  EXPECT_TRUE(bare->objects.empty());
  EXPECT_TRUE(log.Contains("There is no renderer available to fill background."));
}

TEST_F(ScreenToolsTest, CameraColourFadesAndLandsOnItsColour) {
  auto* fade = cam->gameObject().AddComponent<CameraColorTo>();
  cam->backgroundColor = eng::Color::Black();
  Frames(1);
  fade->ChangeCameraColorTo(eng::Color::White(), 1);
  Frames(30);
  // Half of the 1 s fade gives 0.5; the tolerance of 0.02 is a little more than one frame's change
  // of 1/60.
  EXPECT_NEAR(cam->backgroundColor.r, 0.5f, 0.02f);
  Frames(31);
  // Compared exactly: 61 frames go past the end, and the fade must land on the colour itself, not
  // near it.
  EXPECT_EQ(cam->backgroundColor, eng::Color::White());
  EXPECT_FALSE(fade->changingColor());

  fade->ChangeCameraColorTo({1, 0, 0, 1}, 0);
  // A duration of 0 sets the colour within the call, with no frame stepped in between.
  EXPECT_EQ(cam->backgroundColor, eng::Color(1, 0, 0, 1));
}

TEST_F(ScreenToolsTest, ShakesLeaveTheCameraWhereItWas) {
  cam->transform().SetPosition({0, 0, -10});
  auto* shake = cam->gameObject().AddComponent<ShakeCamera>();
  Frames(1);
  shake->ShakeCameraNow();
  Frames(3);
  EXPECT_FALSE(cam->transform().position() == Vec3(0, 0, -10)) << "it shakes";
  // The camera is off its place at this moment. A shake that took the current position as its home
  // would leave the camera displaced at the end.
  shake->ShakeCameraNow();  // a second shake in the middle of the first
  Frames(30);
  ExpectVec(cam->transform().position(), {0, 0, -10}, "after both shakes");
}

}  // namespace
