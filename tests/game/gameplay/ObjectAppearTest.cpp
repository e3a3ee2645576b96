/*
 * Checks how a panel slides from its resting place to a point given as fractions of the screen,
 * and back again. AppearRig builds a scene with a camera, the panel, an inner object and a
 * disabled renderer, and the fixture inherits a fresh one for each test. Tests start or stop an
 * animation, advance the engine in 0.05 s steps and compare the panel's position with a target the
 * rig works out on its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gameplay/ObjectAppear.h"

namespace {

using eng::Vec3;

constexpr double kDt = 0.05;
constexpr Vec3 kDefPos{0, -20, 3};
constexpr eng::Vec2 kPortrait{0.25f, 0.75f};
constexpr eng::Vec2 kLandscape{0.75f, 0.25f};

void ExpectVec(Vec3 actual, Vec3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// A camera of size 5 at the origin; the object starts below the screen, at z 3.
struct AppearRig {
  eng::Engine engine{4};
  eng::GameObject* obj = nullptr;
  eng::GameObject* inner = nullptr;
  eng::SpriteRenderer* toEnable = nullptr;
  ObjectAppear* appear = nullptr;

  // Sets the screen size before the scene is made, and fills in the component's fields before
  // EndConstruction and the first step. configure runs last, so it can override the defaults; as a
  // plain function pointer it accepts only lambdas that capture nothing.
  void Build(int width, int height, void (*configure)(ObjectAppear&) = nullptr) {
    engine.screen().width = width;
    engine.screen().height = height;
    engine.BeginConstruction();
    engine.CreateObject("Main Camera")->AddComponent<eng::Camera>()->orthographicSize = 5;
    obj = engine.CreateObject("Panel");
    obj->transform().SetPosition(kDefPos);
    inner = engine.CreateObject("Inner", &obj->transform());
    toEnable = obj->AddComponent<eng::SpriteRenderer>();
    // Starts disabled, so finding it enabled later proves that the animation got that far.
    toEnable->SetEnabled(false);
    appear = obj->AddComponent<ObjectAppear>();
    appear->normPosInPortrait = kPortrait;
    appear->normPosInLanscape = kLandscape;
    appear->whatToEnable = {toEnable};
    appear->innerSprite = inner;
    if (configure) configure(*appear);
    engine.EndConstruction();
    Steps(1);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kDt);
  }
  Vec3 pos() { return obj->transform().position(); }
  // The target on this rig's screen for fractions n.
  Vec3 Target(eng::Vec2 n) {
    // Size 5 is half the view's height, so the view is 10 units tall and 10 * aspect wide. On 1000
    // x 2000 the aspect is 0.5, and fractions (0.25, 0.75) give x = -0.25 * 5 = -1.25 and y = 0.25
    // * 10 = 2.5; z stays 3.
    float aspect = float(engine.screen().width) / float(engine.screen().height);
    return {(n.x - 0.5f) * 10 * aspect, (n.y - 0.5f) * 10, kDefPos.z};
  }
};

struct ObjectAppearTest : ::testing::Test, AppearRig {};

TEST(ObjectAppearTargetTest, SquareScreensArePortrait) {
  struct Case {
    int width, height;
    bool landscape;
  };
  const Case cases[] = {{1000, 2000, false}, {1000, 1000, false}, {2000, 1000, true}};
  for (const Case& c : cases) {
    AppearRig rig;
    rig.Build(c.width, c.height);
    std::string what = std::to_string(c.width) + " x " + std::to_string(c.height);
    ExpectVec(rig.appear->CalculateNewPos(), rig.Target(c.landscape ? kLandscape : kPortrait), what);
  }
}

TEST_F(ObjectAppearTest, SlidesInEnablesThenSlidesBack) {
  Build(1000, 2000);
  Vec3 target = Target(kPortrait);
  appear->AnimateAppearNow();
  // Five steps are 0.25 s, still inside the slide; the six after them bring the total to 0.55 s,
  // past its end.
  Steps(5);
  EXPECT_FALSE(toEnable->enabled()) << "not before the slide ends";
  Steps(6);
  ExpectVec(pos(), target, "slid in");
  EXPECT_TRUE(toEnable->enabled());

  appear->AnimateDisappearNow();
  Steps(11);
  ExpectVec(pos(), kDefPos, "slid back");
}

TEST_F(ObjectAppearTest, AppearDuringTheSlideOutStartsWhereTheObjectIs) {
  Build(1000, 2000);
  Vec3 target = Target(kPortrait);
  appear->AnimateAppearNow();
  Steps(11);
  appear->AnimateDisappearNow();
  Steps(2);
  Vec3 midway = pos();
  appear->AnimateAppearNow();
  Steps(1);
  EXPECT_LT((pos() - target).Length(), (midway - target).Length());
  // The whole path is about 22.5 units long. One step from midway must cover less than half of
  // that, which a restart from the resting place would break.
  EXPECT_LT((pos() - midway).Length(), (kDefPos - target).Length() / 2) << "no jump back to the start";
}

TEST_F(ObjectAppearTest, JumpYBeforeXSlidesOnlyInXBothWays) {
  Build(1000, 2000, [](ObjectAppear& a) { a.jumpYBeforeX = true; });
  Vec3 target = Target(kPortrait);
  appear->AnimateAppearNow();
  EXPECT_FLOAT_EQ(pos().y, target.y) << "y is there at once";
  // Only y has jumped, to 2.5; x is still 0 and has to travel to -1.25 over the following steps.
  EXPECT_FLOAT_EQ(pos().x, kDefPos.x);
  Steps(3);
  EXPECT_FLOAT_EQ(pos().y, target.y);
  EXPECT_NE(pos().x, kDefPos.x);
  Steps(8);
  ExpectVec(pos(), target, "slid in");

  appear->AnimateDisappearNow();
  Steps(11);
  // The way out leaves y at the target's 2.5 and does not return it to -20.
  ExpectVec(pos(), {kDefPos.x, target.y, kDefPos.z}, "out in x only");
}

TEST_F(ObjectAppearTest, LocksKeepTheCurrentCoordinate) {
  Build(1000, 2000, [](ObjectAppear& a) { a.lockX = true; });
  Vec3 target = Target(kPortrait);
  ExpectVec(appear->CalculateNewPos(), {kDefPos.x, target.y, kDefPos.z}, "lockX");
}

TEST_F(ObjectAppearTest, InnerSpriteHopsBeforeTheComponentsAreEnabled) {
  Build(1000, 2000, [](ObjectAppear& a) { a.easeBackOutInnerSpr = true; });
  appear->AnimateAppearNow();
  float highest = 0;
  int frames = 0;
  // Stepping one frame at a time catches the top of the hop; the limit of 40 frames, 2 s, ends the
  // loop if the renderer is never enabled.
  while (!toEnable->enabled() && frames++ < 40) {
    Steps(1);
    highest = std::max(highest, inner->transform().localPosition().y);
  }
  ASSERT_TRUE(toEnable->enabled());
  EXPECT_NEAR(highest, 0.2f, 1e-3f);
  EXPECT_NEAR(inner->transform().localPosition().y, 0, 1e-4f) << "landed";
  ExpectVec(pos(), Target(kPortrait), "the slide was over first");
}

TEST_F(ObjectAppearTest, StopAnimatingJumpsToTheEnd) {
  Build(1000, 2000);
  appear->AnimateAppearNow();
  Steps(2);
  appear->StopAnimatingNow();
  ExpectVec(pos(), Target(kPortrait), "at the end");
  EXPECT_TRUE(toEnable->enabled());
  // Another 0.5 s would show a slide that was still running and moving the panel after the stop.
  Steps(10);
  ExpectVec(pos(), Target(kPortrait), "and stays");
}

}  // namespace
