/*
 * Pins down the small building blocks the engine rests on: random ranges and seeding, the frame
 * clock, multicast events and weak object handles. Each test builds its own objects, so no state
 * passes between them. The event test is the one where call order matters most, because its
 * handlers change the list while it is being raised.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace {

TEST(Random, IntegerRangeExcludesMaxFloatRangeIncludesBoth) {
  eng::Random r(42);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = r.Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(r.Range(5, 5), 5);
  for (int i = 0; i < 200; ++i) {
    int v = r.Range(3, 0);  // swapped: (0, 3]
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 3);
  }
  // Both start at the wrong end of the range, so the first draw replaces them.
  float lo = 1, hi = 0;
  for (int i = 0; i < 100000; ++i) {
    float f = r.Range(0.4f, 1.0f);
    ASSERT_GE(f, 0.4f);
    ASSERT_LE(f, 1.0f);
    lo = std::min(lo, f);
    hi = std::max(hi, f);
  }
  EXPECT_LT(lo, 0.401f);
  EXPECT_GT(hi, 0.999f);
}

TEST(Random, SameSeedSameSequence) {
  eng::Random a(7), b(7), c(8);
  bool differs = false;
  for (int i = 0; i < 16; ++i) {
    uint32_t x = a.NextU32();
    EXPECT_EQ(x, b.NextU32());
    // A single differing value among the 16 is enough, since two seeds may agree now and then.
    differs |= x != c.NextU32();
  }
  EXPECT_TRUE(differs);
}

TEST(Time, ScaleUnscaledAndCap) {
  eng::Time t;
  t.timeScale = 0.5f;
  t.Advance(0.1);
  EXPECT_FLOAT_EQ(t.deltaTime, 0.05f);
  EXPECT_FLOAT_EQ(t.unscaledDeltaTime, 0.1f);
  t.Advance(2.0);  // a long stall is capped at a third of a second
  EXPECT_FLOAT_EQ(t.unscaledDeltaTime, 1.0f / 3.0f);
  // The real clock is not capped: 0.1 + 2.0 = 2.1, although the second delta was cut to a third.
  EXPECT_NEAR(t.realtimeSinceStartup, 2.1, 1e-9);
  EXPECT_EQ(t.frameCount, 2);
}

TEST(Event, MulticastAddRemoveDuringRaise) {
  eng::Event<int> ev;
  ev.Invoke(1);  // nobody listening: nothing happens
  std::vector<int> got;
  uint64_t second = 0;
  ev.Add([&](int v) {
    got.push_back(v);
    // The id is captured by reference, so this reads the value assigned after this handler was
    // added.
    ev.Remove(second);                                   // removed before its turn: not called
    ev.Add([&](int x) { got.push_back(100 + x); });      // added: called from the next raise
  });
  second = ev.Add([&](int v) { got.push_back(-v); });
  ev.Invoke(2);
  EXPECT_EQ(got, (std::vector<int>{2}));
  got.clear();
  int owner = 0;
  ev.Add([&](int v) { got.push_back(1000 + v); }, &owner);
  ev.RemoveOwner(&owner);
  ev.Invoke(3);
  // The 103 comes from the handler added during the first raise; the one added during this raise
  // stays silent, and the owner's 1003 is gone.
  EXPECT_EQ(got, (std::vector<int>{3, 103}));
}

TEST(Handles, DestroyedObjectComparesNullAndSlotReuseDoesNotRevive) {
  eng::Engine engine;
  eng::GameObject* a = engine.CreateObject("a");
  eng::Ref<eng::GameObject> ref(a);
  EXPECT_TRUE(ref);
  engine.DestroyImmediate(a);
  EXPECT_TRUE(ref == nullptr);
  engine.CreateObject("b");  // likely takes the freed slot
  EXPECT_TRUE(ref == nullptr);
}

}  // namespace
