/*
 * Checks the two halves of drawing between fixed simulation steps. The clock turns uneven frame
 * times into whole steps and a leftover fraction, alpha. The blend remembers the transforms before
 * a step, moves them part of the way for drawing, then puts the stepped values back so that
 * simulation never starts from a drawn pose.
 */
#include "window/FrameBlend.h"

#include <gtest/gtest.h>

#include "window/FixedStepClock.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

namespace {

TEST(FrameBlend, DrawsBetweenTheLastTwoStepsAndGivesTheStepBack) {
  eng::Engine engine;
  eng::GameObject* shark = engine.CreateObject("Shark");
  eng::GameObject* respawned = engine.CreateObject("Respawned");
  eng::GameObject* label = engine.CreateObject("Label");
  label->AddComponent<eng::RectTransform>();
  shark->transform().SetLocalEulerAngles({0, 0, 350});

  brinewick::FrameBlend blend;
  blend.Remember(engine);
  // One step: the shark swims and turns past 0 degrees, one object jumps, the UI moves.
  shark->transform().SetLocalPosition({0.4f, 0.2f, 0});
  shark->transform().SetLocalEulerAngles({0, 0, 10});
  respawned->transform().SetLocalPosition({0, 9, 0});
  label->transform().SetLocalPosition({100, 0, 0});

  // A quarter of the way: x goes 0 to 0.4 and gives 0.1, and the turn from 350 to 10 counts as +20
  // degrees, giving 355.
  blend.Apply(0.25f);
  EXPECT_NEAR(shark->transform().localPosition().x, 0.1f, 1e-6);
  EXPECT_NEAR(shark->transform().localPosition().y, 0.05f, 1e-6);
  EXPECT_NEAR(shark->transform().localEulerAngles().z, 355.0f, 1e-4) << "the short way round";
  EXPECT_EQ(respawned->transform().localPosition(), (eng::Vec3{0, 9, 0})) << "a jump is not a motion";
  EXPECT_EQ(label->transform().localPosition(), (eng::Vec3{100, 0, 0})) << "layout owns the UI";
  blend.Restore();
  EXPECT_EQ(shark->transform().localPosition(), (eng::Vec3{0.4f, 0.2f, 0}));
  EXPECT_EQ(shark->transform().localEulerAngles().z, 10.0f);
}

TEST(FixedStepClock, WholeStepsOutTheRestCarriedALongStallDropped) {
  brinewick::FixedStepClock clock;
  struct Frame {
    double seconds;
    int steps;
  };
  // 144 Hz, then 60 Hz, then a stall of a second.
  const Frame frames[] = {{1 / 144.0, 0}, {1 / 144.0, 0}, {1 / 144.0, 1}, {1 / 60.0, 1}, {1 / 60.0, 1}, {1.0, 8}};
  // Three frames at 144 Hz make 1.25 steps, so one comes out and 0.25 is carried. The one-second
  // stall holds 60 steps but yields 8.
  for (const Frame& f : frames) EXPECT_EQ(clock.Advance(f.seconds), f.steps) << f.seconds;
  EXPECT_FLOAT_EQ(clock.alpha(), 0) << "the stall's rest is let go";
  clock.Advance(0.5 / 60.0);
  EXPECT_NEAR(clock.alpha(), 0.5f, 1e-4);
}

}  // namespace
