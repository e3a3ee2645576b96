/*
 * Drives tweens through a real engine in fixed steps and checks the values they write, when their
 * callbacks run and how many the manager still holds. A test builds tweens with the Tweens
 * functions, adjusts them by chained calls on the returned handle, steps the engine and reads the
 * target back. Times are counted in frames of 0.1 s, except in the shake test, which runs its own
 * engines at 60 steps a second. Beyond plain playback the tests cover kills, sequences, callbacks
 * that change the set of tweens during an update, destroyed targets and bad input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

using eng::Ease;
using eng::TweenValue;
using eng::Vec3;
namespace Tweens = eng::Tweens;

// Ten steps make one second. 0.1 has no exact binary form, so values read midway are compared with
// a tolerance, while end values can be compared exactly.
constexpr double kDt = 0.1;  // round steps keep the arithmetic readable

// The smallest thing with a fill amount, as a UI image will have.
class FillBar : public eng::Component {
 public:
  // Tweens::Fill works on this test's own type, so it depends on this getter and setter pair and
  // not on a particular engine class.
  float fillAmount() const { return fill_; }
  void SetFillAmount(float f) { fill_ = f; }

 private:
  float fill_ = 0;
};

// Compares four components whatever the kind of value, so rows for vectors and single numbers also
// check that the unused components match.
void ExpectNear(TweenValue actual, TweenValue expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
  EXPECT_NEAR(actual.w, expected.w, tolerance);
}

// GoogleTest builds a new fixture for each test, so the engine, its frame count and its tweens
// start afresh and nothing carries over.
struct TweenTest : ::testing::Test {
  eng::Engine engine{7};
  eng::GameObject* obj = nullptr;
  void SetUp() override { obj = engine.CreateObject("obj"); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kDt);
  }
  // Goes through obj on each call, so it needs SetUp to have run and obj to be still alive.
  eng::Transform& tr() { return obj->transform(); }
  float x() { return tr().localPosition().x; }
};

TEST_F(TweenTest, MovesFromTheFirstFrameReachesTheEndExactlyAndCompletesOnce) {
  int completed = 0;
  auto h = Tweens::MoveLocal(tr(), {10, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  EXPECT_EQ(x(), 0);  // nothing moves before frame step 6
  Steps(1);
  EXPECT_NEAR(x(), 1, 1e-5f);  // the first update had the whole frame
  Steps(4);
  EXPECT_NEAR(x(), 5, 1e-5f);
  EXPECT_TRUE(h.IsActive());
  Steps(5);
  // Exact, unlike the midway checks: the last update must land on the target itself, not on an
  // interpolated value close to it.
  EXPECT_EQ(x(), 10.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(h.IsActive());
  // Stepping past the end would expose a finished tween that is still being updated, as a second
  // completion.
  Steps(3);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(engine.System<eng::TweenManager>().activeCount(), 0u);
}

// The rows run in order on shared objects, and each tween starts from whatever the rows before it
// left behind. Fade shows this: Tint leaves alpha at 0.5, so halfway to 0 is 0.25. Reordering the
// rows changes the expected numbers.
TEST_F(TweenTest, EveryPropertyKindReachesHalfwayAndEnd) {
  struct Case {
    const char* name;
    std::function<eng::TweenHandle()> start;
    std::function<TweenValue()> read;
    TweenValue half, end;
  };
  eng::GameObject* parent = engine.CreateObject("parent");
  // The offset separates world from local space: the child starts at world x 10, so moving to 14
  // passes 12 halfway. A tween that mixed up the two spaces would miss these values.
  parent->transform().SetLocalPosition({10, 0, 0});
  eng::GameObject* child = engine.CreateObject("child", &parent->transform());
  auto* sprite = obj->AddComponent<eng::SpriteRenderer>();
  auto* bar = obj->AddComponent<FillBar>();
  sprite->material().SetColor("_WhiteColor", eng::Color::Black());
  float number = 2;
  // Value is given its own start and never reads this: halfway from 10 to 20 is 15, where a start
  // of 0 would give 10.
  float fed = 0;

  const Case cases[] = {
      {"Move in a parent", [&] { return Tweens::Move(child->transform(), {14, 2, 0}, 1); },
       [&] { return TweenValue::Of(child->transform().position()); }, {12, 1, 0, 0}, {14, 2, 0, 0}},
      {"MoveLocal", [&] { return Tweens::MoveLocal(tr(), {4, 2, 0}, 1); },
       [&] { return TweenValue::Of(tr().localPosition()); }, {2, 1, 0, 0}, {4, 2, 0, 0}},
      {"Scale", [&] { return Tweens::Scale(tr(), 3, 1); }, [&] { return TweenValue::Of(tr().localScale()); },
       {2, 2, 2, 0}, {3, 3, 3, 0}},
      {"RotateLocal", [&] { return Tweens::RotateLocal(tr(), {0, 0, 90}, 1); },
       [&] { return TweenValue::Of(tr().localEulerAngles()); }, {0, 0, 45, 0}, {0, 0, 90, 0}},
      {"Tint", [&] { return Tweens::Tint(sprite, {0, 0.5f, 1, 0.5f}, 1); },
       [&] { return TweenValue::Of(sprite->color()); }, {0.5f, 0.75f, 1, 0.75f}, {0, 0.5f, 1, 0.5f}},
      {"Fade keeps the colour", [&] { return Tweens::Fade(sprite, 0, 1); },
       [&] { return TweenValue::Of(sprite->color()); }, {0, 0.5f, 1, 0.25f}, {0, 0.5f, 1, 0}},
      {"Fill", [&] { return Tweens::Fill(bar, 1, 1); }, [&] { return TweenValue::Of(bar->fillAmount()); },
       {0.5f}, {1}},
      {"TintMaterial", [&] { return Tweens::TintMaterial(sprite, "_WhiteColor", eng::Color::White(), 1); },
       [&] { return TweenValue::Of(sprite->material().GetColor("_WhiteColor")); }, {0.5f, 0.5f, 0.5f, 1},
       {1, 1, 1, 1}},
      {"Float", [&] { return Tweens::Float([&] { return number; }, [&](float v) { number = v; }, 4, 1); },
       [&] { return TweenValue::Of(number); }, {3}, {4}},
      {"Value", [&] { return Tweens::Value(10, 20, 1, [&](float v) { fed = v; }); },
       [&] { return TweenValue::Of(fed); }, {15}, {20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The tween is created here, not when the table is built, so it reads its start value in the
    // row's turn. The handle is dropped at once and the tween plays on without it.
    c.start().SetEase(Ease::Linear);
    Steps(5);
    ExpectNear(c.read(), c.half);
    // Completes the one-second tween, so that it no longer writes when the next row starts on the
    // same object.
    Steps(5);
    ExpectNear(c.read(), c.end);
  }
}

TEST_F(TweenTest, DelayComesFirstAndTheStartValueIsReadWhenItEnds) {
  Tweens::MoveLocal(tr(), {10, 0, 0}, 1).SetEase(Ease::Linear).SetDelay(0.5f);
  Steps(3);
  EXPECT_EQ(x(), 0);
  tr().SetLocalPosition({4, 0, 0});  // moved by someone else during the delay
  Steps(2);
  EXPECT_NEAR(x(), 4, 1e-5f);
  Steps(5);
  // Halfway from 4 to 10. Had the start been read at creation, from 0, this would be 5.
  EXPECT_NEAR(x(), 7, 1e-5f);
  Steps(5);
  EXPECT_EQ(x(), 10.0f);
}

TEST_F(TweenTest, StartSettingsRelativeAndFrom) {
  struct Case {
    const char* name;
    std::function<void(eng::TweenHandle&)> configure;
    float half, end;
  };
  // With a start of 2 and an argument of 4, the tween runs 2 to 4, 2 to 6, 4 to 2 and 6 to 2. The
  // halfway values alone cannot tell "to" from "from", as both are 3; the end values do.
  const Case cases[] = {
      {"to", [](eng::TweenHandle&) {}, 3, 4},
      {"relative", [](eng::TweenHandle& h) { h.SetRelative(); }, 4, 6},
      {"from", [](eng::TweenHandle& h) { h.From(); }, 3, 2},
      {"relative from", [](eng::TweenHandle& h) { h.SetRelative().From(); }, 4, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row ends somewhere else, so the start has to be put back before the next tween is made.
    tr().SetLocalPosition({2, 0, 0});
    auto h = Tweens::MoveLocal(tr(), {4, 0, 0}, 1).SetEase(Ease::Linear);
    // Applied after creation but before the first step, while the tween has not yet played.
    c.configure(h);
    Steps(5);
    EXPECT_NEAR(x(), c.half, 1e-5f);
    Steps(5);
    EXPECT_NEAR(x(), c.end, 1e-5f);
  }
}

TEST_F(TweenTest, YoyoLoopsRunEveryOtherLoopBackwards) {
  int completed = 0;
  Tweens::MoveLocal(tr(), {1, 0, 0}, 0.4f)
      .SetEase(Ease::Linear)
      .SetLoops(3, eng::LoopType::Yoyo)
      .OnComplete([&] { ++completed; });
  // One loop is four frames: up, down, then up again, so an odd number of loops ends on the
  // target. The thirteenth value checks that the tween stays there.
  const float expected[] = {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0.25f, 0.5f, 0.75f, 1, 1};
  for (float e : expected) {
    Steps(1);
    EXPECT_NEAR(x(), e, 1e-5f) << "at frame " << engine.time().frameCount;
  }
  // Completion belongs to the whole run, not to each of the three loops.
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, KilledByNameAndRestartedRunsFromTheCurrentValue) {
  int completed = 0;
  Tweens::Scale(tr(), 2, 1).SetEase(Ease::Linear).SetId("ScaleUp").OnComplete([&] { ++completed; });
  Steps(5);
  EXPECT_EQ(Tweens::Kill("ScaleUp"), 1);
  EXPECT_FALSE(Tweens::IsTweening("ScaleUp"));
  Steps(2);
  // A plain kill leaves the value where it was, halfway from 1 to 2, and does not count as
  // completion.
  EXPECT_NEAR(tr().localScale().x, 1.5f, 1e-5f);
  EXPECT_EQ(completed, 0);

  // The name is free again after the kill. This tween starts from 1.5, so halfway to 1 is 1.25.
  Tweens::Scale(tr(), 1, 1).SetEase(Ease::Linear).SetId("ScaleUp").OnComplete([&] { ++completed; });
  EXPECT_TRUE(Tweens::IsTweening("ScaleUp"));
  Steps(5);
  EXPECT_NEAR(tr().localScale().x, 1.25f, 1e-5f);
  // Killing with completion jumps to the end and calls back.
  EXPECT_EQ(Tweens::Kill("ScaleUp", true), 1);
  EXPECT_EQ(tr().localScale().x, 1.0f);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, KillByObjectTakesItsComponentsTweensAndSequencesMovingIt) {
  auto* sprite = obj->AddComponent<eng::SpriteRenderer>();
  eng::GameObject* other = engine.CreateObject("other");
  Tweens::MoveLocal(tr(), {1, 0, 0}, 1);
  Tweens::Fade(sprite, 0, 1);
  // The sequence first moves the other object and only later scales obj. It must still be found
  // through obj, although that child has not begun.
  Tweens::Sequence().Append(Tweens::MoveLocal(other->transform(), {1, 0, 0}, 1)).Append(Tweens::Scale(tr(), 2, 1));
  auto untouched = Tweens::MoveLocal(other->transform(), {0, 1, 0}, 1);
  EXPECT_TRUE(Tweens::IsTweening(sprite));
  EXPECT_EQ(Tweens::Kill(sprite), 1);  // a component: only its own
  // Two: the move and the sequence, which counts once and goes as a whole, including its child on
  // the other object. The fade went with the line above.
  EXPECT_EQ(Tweens::Kill(obj), 2);
  EXPECT_FALSE(Tweens::IsTweening(obj));
  EXPECT_TRUE(untouched.IsActive());
  Steps(3);
  EXPECT_EQ(x(), 0);
  EXPECT_EQ(engine.System<eng::TweenManager>().activeCount(), 1u);
}

TEST_F(TweenTest, BlendableColourTweensAddTheirChanges) {
  auto* sprite = obj->AddComponent<eng::SpriteRenderer>();
  sprite->SetColor({0.2f, 0.2f, 0.2f, 1});
  Tweens::Tint(sprite, {0.6f, 0.2f, 0.2f, 1}, 1).SetEase(Ease::Linear).SetBlendable();
  Tweens::Tint(sprite, {0.2f, 0.5f, 0.2f, 0.5f}, 0.5f).SetEase(Ease::Linear).SetBlendable();
  Steps(5);
  // The first tween has added half of its 0.4 to red, and the second has finished adding 0.3 to
  // green and taking 0.5 from alpha. If the first wrote whole colours, it would pull green and
  // alpha back towards its own values.
  ExpectNear(TweenValue::Of(sprite->color()), {0.4f, 0.5f, 0.2f, 0.5f});
  Steps(5);
  ExpectNear(TweenValue::Of(sprite->color()), {0.6f, 0.5f, 0.2f, 0.5f});

  // Without blending the later tween overwrites the earlier one.
  sprite->SetColor({0.2f, 0.2f, 0.2f, 1});
  Tweens::Tint(sprite, {0.6f, 0.2f, 0.2f, 1}, 1);
  Tweens::Tint(sprite, {0.2f, 0.5f, 0.2f, 1}, 1);
  Steps(10);
  // Both tweens write the whole colour, so red ends at the later one's 0.2 and the earlier one's
  // 0.6 is lost.
  ExpectNear(TweenValue::Of(sprite->color()), {0.2f, 0.5f, 0.2f, 1});
}

// One loop of 0.6 s: x 0 -> 1 over [0, 0.2], then scale 1 -> 2 joined by a turn of z to 90
// over [0.2, 0.4], a rest, and a callback at 0.6.
eng::TweenSequence BuildLoop(eng::Transform& t, int& calls) {
  // The callback adds no length, and Join starts together with the step appended before it, so the
  // loop lasts 0.2 + 0.2 + 0.2 s. The counter is held by reference and must outlive the sequence.
  return Tweens::Sequence()
      .Append(Tweens::MoveLocal(t, {1, 0, 0}, 0.2f).SetEase(Ease::Linear))
      .Append(Tweens::Scale(t, 2, 0.2f).SetEase(Ease::Linear))
      .Join(Tweens::RotateLocal(t, {0, 0, 90}, 0.2f).SetEase(Ease::Linear))
      .AppendInterval(0.2f)
      .AppendCallback([&calls] { ++calls; });
}

TEST_F(TweenTest, SequenceLoopsRestartItsChildrenFromTheirStart) {
  int calls = 0, completed = 0;
  auto seq = BuildLoop(tr(), calls).SetLoops(2).OnComplete([&] { ++completed; });
  EXPECT_NEAR(seq.duration(), 0.6f, 1e-6f);
  struct Expect {
    int frame;
    float x, scale, z;
    int calls;
  };
  // Frame n lies at n * 0.1 s. Frame 6 is both the end of the first loop and the start of the
  // second, so the callback has run and the values are already back at the start. Frame 12 has no
  // loop after it and keeps the end values.
  const Expect timeline[] = {
      {1, 0.5f, 1, 0, 0}, {2, 1, 1, 0, 0}, {3, 1, 1.5f, 45, 0}, {5, 1, 2, 90, 0},
      {6, 0, 1, 0, 1},      // the second loop: everything back to its captured start
      {7, 0.5f, 1, 0, 1},   // scale and turn wait for their time again
      {9, 1, 1.5f, 45, 1}, {12, 1, 2, 90, 2},
  };
  for (const Expect& e : timeline) {
    // Steps only the difference to the current frame, so the rows must stay in rising order of
    // frame.
    Steps(e.frame - int(engine.time().frameCount));
    SCOPED_TRACE("frame " + std::to_string(e.frame));
    EXPECT_NEAR(x(), e.x, 1e-5f);
    EXPECT_NEAR(tr().localScale().x, e.scale, 1e-5f);
    EXPECT_NEAR(tr().localEulerAngles().z, e.z, 1e-4f);
    EXPECT_EQ(calls, e.calls);
  }
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(seq.IsActive());
  // Long enough for a third loop, which must not happen.
  Steps(6);
  EXPECT_EQ(calls, 2);
}

TEST_F(TweenTest, EndlessSequenceRunsUntilKilled) {
  int calls = 0;
  auto seq = BuildLoop(tr(), calls).SetLoops(-1);
  Steps(30);  // five loops of 0.6 s
  EXPECT_EQ(calls, 5);
  Steps(1);
  // Frame 31 is 0.1 s into the sixth loop, halfway through its 0.2 s move. The tolerance is wider
  // because rounding adds up over so many steps.
  EXPECT_NEAR(x(), 0.5f, 1e-4f);
  EXPECT_TRUE(seq.IsActive());
  seq.Kill();
  Steps(10);
  EXPECT_EQ(calls, 5);
  EXPECT_NEAR(x(), 0.5f, 1e-4f);
}

TEST_F(TweenTest, UnscaledTweensRunUnderTimeScaleZero) {
  float scaled = 0, unscaled = 0;
  Tweens::Value(0, 1, 1, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
  Tweens::Value(0, 1, 1, [&](float v) { unscaled = v; }).SetEase(Ease::Linear).SetUpdate(true);
  // Set after both tweens were created, so the scale has to be looked up while they run. Only the
  // one with SetUpdate(true) still sees the length of the step.
  engine.time().timeScale = 0;
  Steps(5);
  EXPECT_EQ(scaled, 0);
  EXPECT_NEAR(unscaled, 0.5f, 1e-5f);
}

TEST_F(TweenTest, DelayedCallsFireOnceUnlessKilled) {
  // The second counter is raised only by calls that should have been killed, so it must stay 0.
  int fired = 0, killed = 0;
  Tweens::DelayedCall(0.3f, [&] { ++fired; });
  Tweens::DelayedCall(0.3f, [&] { ++killed; }).SetId("Later");
  // A delayed call moves nothing, so it has to be tied to an object explicitly for Kill(obj) to
  // find it.
  Tweens::DelayedCall(0.3f, [&] { ++killed; }).SetTarget(obj);
  Steps(2);
  EXPECT_EQ(fired, 0);
  // Both kills come at 0.2 s, one step before the calls are due.
  Tweens::Kill("Later");
  Tweens::Kill(obj);
  Steps(1);
  EXPECT_EQ(fired, 1);
  Steps(5);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(killed, 0);
}

TEST_F(TweenTest, TweensOfADestroyedTargetStopSilently) {
  auto* sprite = obj->AddComponent<eng::SpriteRenderer>();
  int completions = 0;
  auto count = [&] { ++completions; };
  auto move = Tweens::MoveLocal(tr(), {1, 0, 0}, 1).OnComplete(count);
  Tweens::Fade(sprite, 0, 1).OnComplete(count);
  // Due at 0.5 s, but its target is gone by 0.3 s, so it must be dropped and not counted.
  Tweens::DelayedCall(0.5f, count).SetTarget(sprite);
  // A sequence lives on: only its child with the lost target stops writing.
  eng::GameObject* other = engine.CreateObject("other");
  Tweens::Sequence()
      .Append(Tweens::MoveLocal(tr(), {0, 1, 0}, 1))
      .Join(Tweens::MoveLocal(other->transform(), {2, 0, 0}, 1).SetEase(Ease::Linear))
      .OnComplete(count);
  Steps(2);
  // Takes place in the middle of the tweens: they are 0.2 s into their second and have written to
  // the object already.
  engine.Destroy(obj);
  Steps(1);  // gone at the end of this frame
  Steps(10);
  EXPECT_FALSE(move.IsActive());
  EXPECT_EQ(completions, 1);  // the sequence's
  // The joined child reaches its target on time, although its sibling lost its object partway.
  EXPECT_EQ(other->transform().localPosition().x, 2.0f);
  EXPECT_EQ(engine.System<eng::TweenManager>().activeCount(), 0u);
}

TEST_F(TweenTest, CompletionCallbacksCanKillAndStartTweens) {
  // The pulse pattern: the completion of "ScaleUp" kills that name and starts it again.
  std::function<void()> scaleDown = [&] {
    // Runs inside the completion of the tween with this very name, so the manager has to cope with
    // a kill and a new tween of the same name during its update.
    Tweens::Kill("ScaleUp");
    Tweens::Scale(tr(), 1, 0.2f).SetEase(Ease::Linear).SetId("ScaleUp");
  };
  Tweens::Scale(tr(), 2, 0.2f).SetEase(Ease::Linear).SetId("ScaleUp").OnComplete(scaleDown);
  float beaten = 0;
  auto victim = Tweens::Value(0, 1, 1, [&](float v) { beaten = v; });
  // Due in the same frame in which ScaleUp completes, so both callbacks change the set of tweens
  // within one update.
  Tweens::DelayedCall(0.2f, [&] {
    victim.Kill();
    // Must come before the move below, which would otherwise be killed as well. The victim was
    // already killed one line up, and meeting it again must do no harm.
    Tweens::KillAll();  // the restarted ScaleUp too, before it ever moved
    Tweens::MoveLocal(tr(), {1, 0, 0}, 0.2f).SetEase(Ease::Linear);
  });
  Steps(2);
  EXPECT_NEAR(tr().localScale().x, 2, 1e-5f);
  // Taken after the frame of the kill, since the victim may have had its last update in that
  // frame. What counts is that it does not change afterwards.
  float frozen = beaten;
  Steps(1);
  EXPECT_NEAR(x(), 0.5f, 1e-5f);  // created in a callback: first moves the next frame
  EXPECT_EQ(beaten, frozen);
  EXPECT_FALSE(Tweens::IsTweening("ScaleUp"));
  Steps(1);
  EXPECT_NEAR(x(), 1, 1e-5f);
  EXPECT_EQ(engine.System<eng::TweenManager>().activeCount(), 0u);
}

TEST_F(TweenTest, CompletingASequenceFromItsOwnCallbackFinishesItOnce) {
  int completed = 0;
  // Declared before it is built so that the callback can capture it by reference. The callback
  // runs only during a step, when the assignment is done.
  eng::TweenSequence seq;
  seq = Tweens::Sequence()
            .Append(Tweens::MoveLocal(tr(), {1, 0, 0}, 0.2f))
            .AppendCallback([&] { seq.Complete(); })
            .Append(Tweens::Scale(tr(), 3, 1))
            .SetLoops(-1)
            .OnComplete([&] { ++completed; });
  // The callback comes due on the second step; the third would reveal a sequence that went on
  // looping or completed twice.
  Steps(3);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(tr().localScale().x, 3.0f);  // the rest of the loop jumped to its end
  EXPECT_FALSE(seq.IsActive());
}

std::vector<Vec3> RunShake(uint32_t seed, bool rotation) {
  eng::Engine engine(seed);
  eng::Transform& t = engine.CreateObject("camera")->transform();
  // Away from zero on each axis, so a shake that ended at the origin and not at its start would be
  // noticed.
  const Vec3 start{1, 2, -10};
  if (rotation) {
    t.SetLocalEulerAngles(start);
    Tweens::ShakeRotation(t, 0.5f, Vec3(1, 1, 1), 25, 10);
  } else {
    t.SetLocalPosition(start);
    Tweens::ShakePosition(t, 0.5f, 1, 25, 90);
  }
  std::vector<Vec3> path;
  // The shake lasts 30 of these 40 frames, which leaves ten to show that it stays at rest.
  for (int i = 0; i < 40; ++i) {
    engine.Step(1.0 / 60);
    // Stores the offset from the start, so a target that is back exactly where it began gives a
    // zero vector.
    path.push_back((rotation ? t.localEulerAngles() : t.localPosition()) - start);
  }
  return path;
}

TEST(TweenShake, MovesThenEndsExactlyWhereItStartedAndReplaysWithTheSeed) {
  for (bool rotation : {false, true}) {
    SCOPED_TRACE(rotation ? "rotation" : "position");
    std::vector<Vec3> path = RunShake(3, rotation);
    float early = 0, late = 0;
    // Entry i is taken after i + 1 steps, so this covers the first quarter second. The second
    // window covers frames 23 to 29, just before the shake ends at frame 30.
    for (size_t i = 0; i < 15; ++i) early = std::max(early, path[i].Length());
    for (size_t i = 22; i < 29; ++i) late = std::max(late, path[i].Length());
    EXPECT_GT(early, 0.3f);
    EXPECT_LT(late, early / 2);  // fading out
    EXPECT_EQ(path[29], Vec3::Zero());  // 0.5 s: bit for bit where it began
    EXPECT_EQ(path.back(), Vec3::Zero());
    // Compared without tolerance: the same seed must repeat the path exactly, and another seed
    // must give a different one.
    EXPECT_EQ(RunShake(3, rotation), path);
    EXPECT_NE(RunShake(4, rotation), path);
  }
}

TEST_F(TweenTest, BadInputLogsAndDoesNoHarm) {
  eng::LogCapture log;
  eng::SpriteRenderer* none = nullptr;
  // With no target the handle that comes back is inactive, yet chaining a setting onto it must
  // still work.
  auto h = Tweens::Fade(none, 0, 1).SetEase(Ease::OutBack);
  EXPECT_FALSE(h.IsActive());
  // Two bad settings on one tween, each replaced by a usable value and logged on its own: the
  // duration becomes 0 and the loop count 1.
  Tweens::MoveLocal(tr(), {1, 0, 0}, -1).SetLoops(0);
  Tweens::Kill("");
  Steps(1);
  EXPECT_EQ(x(), 1.0f);  // a negative duration is 0: there at once
  EXPECT_TRUE(log.Contains("Tweens::Fade: no target; nothing tweens"));
  EXPECT_TRUE(log.Contains("Tweens::MoveLocal: duration -1.000000 is not a time; using 0"));
  EXPECT_TRUE(log.Contains("TweenHandle::SetLoops: 0 loops; playing once"));
  EXPECT_TRUE(log.Contains("Tweens::Kill: empty tween id"));
  // An exact count, so no call may log twice, and SetEase on the inactive handle must not add a
  // line.
  EXPECT_EQ(log.Lines().size(), 4u);
}

}  // namespace
