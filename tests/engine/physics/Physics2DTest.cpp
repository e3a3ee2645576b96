/*
 * Places box and circle colliders, advances the engine one fixed step at a time and checks the
 * trigger callbacks that result. TriggerRecorder turns each callback into a line such as "a enter
 * b" in a TriggerLog, and the tests take the lines after a step and compare them in order. The
 * shape tests check the overlap rules case by case, then compare the reported pairs with a test of
 * every collider against every other. Colliders take part through the engine's Physics2D system,
 * whose collider and pair counts are checked too.
 */
#include "engine/physics/Physics2D.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"

namespace {

// One frame of exactly one fixed step.
constexpr double kFixedFrame = 0.02;

struct TriggerLog {
  std::vector<std::string> lines;
  // Hands over the lines and leaves the log empty, so each check sees only what was reported since
  // the last one.
  std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

class TriggerRecorder : public eng::Component {
 public:
  explicit TriggerRecorder(TriggerLog* log) : log_(log) {}
  // Optional, and called after the line is logged, so a callback that removes the other object
  // still has its own enter on record.
  std::function<void(eng::Collider2D& other)> onEnter;

  void OnTriggerEnter2D(eng::Collider2D& other) override {
    log_->lines.push_back(name() + " enter " + other.name());
    if (onEnter) onEnter(other);
  }
  void OnTriggerStay2D(eng::Collider2D& other) override { log_->lines.push_back(name() + " stay " + other.name()); }

 private:
  // Borrowed, not owned: the tests declare the log ahead of the engine, so it outlives the
  // components.
  TriggerLog* log_;
};

eng::GameObject* MakeBox(eng::Engine& engine, TriggerLog* log, const std::string& name, eng::Vec3 at,
                         eng::Vec2 size = {1, 1}) {
  eng::GameObject* obj = engine.CreateObject(name);
  obj->transform().SetPosition(at);
  // The size is set once the collider is already added, so the step has to work with the current
  // value and not one noted at registration.
  obj->AddComponent<eng::BoxCollider2D>()->size = size;
  if (log) obj->AddComponent<TriggerRecorder>(log);
  return obj;
}

using Lines = std::vector<std::string>;

TEST(Trigger, EnterOnceThenStayAndANewEnterAfterLeaving) {
  TriggerLog log;
  eng::Engine engine;
  MakeBox(engine, &log, "a", {0, 0});
  // Two unit boxes overlap while their centres are less than 1 apart on both axes. Here the
  // distance is 0.5 on x.
  eng::GameObject* b = MakeBox(engine, &log, "b", {0.5f, 0});

  engine.Step(kFixedFrame);
  EXPECT_EQ(log.Take(), (Lines{"a enter b", "b enter a"}));
  engine.Step(kFixedFrame);
  engine.Step(kFixedFrame);
  EXPECT_EQ(log.Take(), (Lines{"a stay b", "b stay a", "a stay b", "b stay a"}));

  // Leaving adds no line, because TriggerRecorder overrides only the enter and stay callbacks.
  b->transform().SetPosition({3, 0});
  engine.Step(kFixedFrame);
  EXPECT_EQ(log.Take(), Lines{});

  // The distance is 0.9 on both axes, still under 1, so the boxes overlap again. The earlier
  // contact must be forgotten by now, or this would be logged as a stay.
  b->transform().SetPosition({-0.9f, 0.9f});
  engine.Step(kFixedFrame);
  EXPECT_EQ(log.Take(), (Lines{"a enter b", "b enter a"}));
}

TEST(Trigger, OnlyRegisteredCollidersReport) {
  TriggerLog log;
  eng::Engine engine;
  MakeBox(engine, &log, "a", {0, 0});
  eng::GameObject* b = MakeBox(engine, &log, "b", {0.5f, 0});
  auto* collider = b->GetComponent<eng::BoxCollider2D>();

  collider->SetEnabled(false);
  engine.Step(kFixedFrame);
  EXPECT_EQ(log.Take(), Lines{});
  // A disabled collider leaves the system's count altogether; only the one on "a" remains.
  EXPECT_EQ(engine.System<eng::Physics2D>().colliderCount(), 1u);

  collider->SetEnabled(true);
  engine.Step(kFixedFrame);
  EXPECT_EQ(log.Take(), (Lines{"a enter b", "b enter a"}));

  // Switched off and on between two steps: a fresh collider, so a fresh enter.
  collider->SetEnabled(false);
  collider->SetEnabled(true);
  engine.Step(kFixedFrame);
  EXPECT_EQ(log.Take(), (Lines{"a enter b", "b enter a"}));

  b->SetActive(false);
  engine.Step(kFixedFrame);
  EXPECT_EQ(log.Take(), Lines{});

  // Active again but marked for destruction before any step, so the next step must not report an
  // enter for it.
  b->SetActive(true);
  engine.Destroy(b);
  engine.Step(kFixedFrame);  // pending destruction already keeps it out
  engine.Step(kFixedFrame);
  EXPECT_EQ(log.Take(), Lines{});
  EXPECT_EQ(engine.System<eng::Physics2D>().colliderCount(), 1u);
}

TEST(Trigger, PairsAreDispatchedInRegistrationOrder) {
  TriggerLog log;
  eng::Engine engine;
  MakeBox(engine, &log, "hub", {0, 0});
  // Overlaps the hub, with distances of 0.5 and 0.8, but not "left", which is 1.3 away on x. Each
  // of the two pairs therefore includes the hub, and only their order is in question.
  eng::GameObject* late = MakeBox(engine, &log, "late", {0.5f, 0.8f});
  MakeBox(engine, &log, "left", {-0.8f, 0});
  late->SetActive(false);
  late->SetActive(true);  // registers again, now after "left"

  engine.Step(kFixedFrame);
  EXPECT_EQ(log.Take(), (Lines{"hub enter left", "left enter hub", "hub enter late", "late enter hub"}));
  engine.Step(kFixedFrame);
  EXPECT_EQ(log.Take(), (Lines{"hub stay left", "left stay hub", "hub stay late", "late stay hub"}));
}

TEST(Trigger, EveryComponentOfBothObjectsHears) {
  TriggerLog log;
  eng::Engine engine;
  eng::GameObject* a = MakeBox(engine, &log, "a", {0, 0});
  // A second recorder on the same object, so "a enter b" is expected twice and "b enter a" once.
  a->AddComponent<TriggerRecorder>(&log)->SetEnabled(false);  // disabled behaviours hear too
  // Overlaps a's box but not b: colliders of one object never pair.
  a->AddComponent<eng::CircleCollider2D>()->offset = {-0.5f, 0};
  // Spans 0.4 to 1.4 on x, so it meets the box of "a", which ends at 0.5.
  MakeBox(engine, &log, "b", {0.9f, 0});

  engine.Step(kFixedFrame);
  EXPECT_EQ(log.Take(), (Lines{"a enter b", "a enter b", "b enter a"}));
}

TEST(Trigger, NonTriggersDoNotPair) {
  TriggerLog log;
  eng::Engine engine;
  MakeBox(engine, &log, "a", {0, 0})->GetComponent<eng::BoxCollider2D>()->isTrigger = false;
  eng::GameObject* b = MakeBox(engine, &log, "b", {0.5f, 0});
  b->GetComponent<eng::BoxCollider2D>()->isTrigger = false;

  engine.Step(kFixedFrame);
  EXPECT_EQ(log.Take(), Lines{});
  // One trigger of the two is enough for both sides to hear. The flag is changed between steps and
  // counts at the next one, without registering the collider again.
  b->GetComponent<eng::BoxCollider2D>()->isTrigger = true;
  engine.Step(kFixedFrame);
  EXPECT_EQ(log.Take(), (Lines{"a enter b", "b enter a"}));
}

// "a" is registered first and hears first; its callback removes "b", which also
// overlaps "c". Nobody hears about "b" afterwards.
TEST(Trigger, ACallbackThatRemovesTheOtherDropsItsLaterEvents) {
  struct Case {
    const char* what;
    std::function<void(eng::Engine&, eng::GameObject&)> remove;
  };
  const Case cases[] = {
      {"destroy", [](eng::Engine& e, eng::GameObject& o) { e.Destroy(&o); }},
      {"destroy now", [](eng::Engine& e, eng::GameObject& o) { e.DestroyImmediate(&o); }},
      {"deactivate", [](eng::Engine&, eng::GameObject& o) { o.SetActive(false); }},
      {"disable collider", [](eng::Engine&, eng::GameObject& o) { o.GetComponent<eng::Collider2D>()->SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TriggerLog log;
    eng::Engine engine;
    eng::GameObject* a = MakeBox(engine, &log, "a", {0, 0});
    // Unit boxes at 0, 0.8 and 1.6 make two pairs, a with b and b with c; a and c are too far
    // apart. With "b" gone, nothing is left to report.
    MakeBox(engine, &log, "b", {0.8f, 0});
    MakeBox(engine, &log, "c", {1.6f, 0});
    // Fires inside the first callback of the step. The other half of the same pair, "b enter a",
    // and both lines for b with c are still to come and must be dropped.
    a->GetComponent<TriggerRecorder>()->onEnter = [&](eng::Collider2D& other) { c.remove(engine, other.gameObject()); };

    engine.Step(kFixedFrame);
    EXPECT_EQ(log.Take(), (Lines{"a enter b"}));
    // A further step shows that the dropped events weren't just put off.
    engine.Step(kFixedFrame);
    EXPECT_EQ(log.Take(), Lines{});
  }
}

// World-space shapes: position, offset and the scale of the hierarchy count; touching
// counts as overlapping.
TEST(Physics2DShapes, BoxesAndCirclesOverlapInWorldSpace) {
  enum Kind { Box, Circle };
  struct Shape {
    Kind kind;
    eng::Vec3 at;
    float size;  // box edge or circle radius
    eng::Vec2 offset = {};
    // Scale of the parent object, which reaches the collider through the hierarchy.
    float parentScale = 1;
  };
  struct Case {
    const char* what;
    Shape a, b;
    bool overlaps;
  };
  // Some cases sit close to the limit. For a box corner at (1, 1) and a circle of radius 0.5, a
  // centre at (1.3, 1.3) is about 0.42 away and overlaps, while (1.4, 1.4) is about 0.57 away and
  // doesn't. With a parent scale of 3 the radius 0.5 becomes 1.5, which reaches the box that
  // starts at 1.4.
  const Case cases[] = {
      {"boxes overlapping", {Box, {0, 0}, 1}, {Box, {0.9f, 0.9f}, 1}, true},
      {"boxes apart on y", {Box, {0, 0}, 1}, {Box, {0, 1.1f}, 1}, false},
      {"boxes touching", {Box, {0, 0}, 1}, {Box, {1, 0}, 1}, true},
      {"circles overlapping", {Circle, {0, 0}, 0.5f}, {Circle, {0.7f, 0.7f}, 0.5f}, true},
      {"circles with only bounds overlapping", {Circle, {0, 0}, 0.5f}, {Circle, {0.8f, 0.8f}, 0.5f}, false},
      {"circle on a box edge", {Box, {0, 0}, 2}, {Circle, {1.4f, 0.3f}, 0.5f}, true},
      {"circle off a box corner", {Box, {0, 0}, 2}, {Circle, {1.4f, 1.4f}, 0.5f}, false},
      {"circle reaching a box corner", {Box, {0, 0}, 2}, {Circle, {1.3f, 1.3f}, 0.5f}, true},
      {"box offset onto a circle", {Box, {0, 0}, 1, {3, 0}}, {Circle, {3.9f, 0}, 0.5f}, true},
      {"box without the offset", {Box, {0, 0}, 1}, {Circle, {3.9f, 0}, 0.5f}, false},
      {"circle grown by its parent", {Circle, {0, 0}, 0.5f, {}, 3}, {Box, {1.9f, 0}, 1}, true},
      {"box grown by its parent", {Box, {0, 0}, 1, {}, 4}, {Box, {2.4f, 0}, 1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TriggerLog log;
    eng::Engine engine;
    for (const auto& [shape, name] : {std::pair{c.a, "a"}, std::pair{c.b, "b"}}) {
      eng::GameObject* parent = engine.CreateObject(std::string(name) + "-parent");
      parent->transform().SetLocalScale({shape.parentScale, shape.parentScale, 1});
      eng::GameObject* obj = engine.CreateObject(name, &parent->transform());
      // Sets the world position, so the parent's scale changes the size of the shape but not where
      // it stands.
      obj->transform().SetPosition(shape.at);
      if (shape.kind == Box) {
        auto* box = obj->AddComponent<eng::BoxCollider2D>();
        box->size = {shape.size, shape.size};
        box->offset = shape.offset;
      } else {
        auto* circle = obj->AddComponent<eng::CircleCollider2D>();
        circle->radius = shape.size;
        circle->offset = shape.offset;
      }
      obj->AddComponent<TriggerRecorder>(&log);
    }
    engine.Step(kFixedFrame);
    EXPECT_EQ(log.Take(), c.overlaps ? (Lines{"a enter b", "b enter a"}) : Lines{});
  }
}

// The grid must find exactly the pairs a test of every pair against every other finds,
// each once, whatever the cell size.
TEST(Physics2DShapes, GridFindsExactlyTheOverlappingPairs) {
  struct PairLog : eng::Component {
    // A multiset, so a pair reported twice shows up as an extra entry; a plain set would hide it.
    std::multiset<std::pair<std::string, std::string>>* seen = nullptr;
    void OnTriggerEnter2D(eng::Collider2D& other) override { seen->insert({name(), other.name()}); }
  };
  // Far apart clusters make a grid too vast to number its cells: hashed cells. A handful
  // of bodies skips the grid.
  struct Case {
    float cellSize;
    bool farApart;
    int count = 400;
    // Positions are drawn from -spread to spread on both axes. The case with only 20 bodies uses
    // 3, which packs them closely enough to overlap.
    float spread = 20;
  };
  for (Case c : {Case{0, false}, Case{0.07f, false}, Case{1, false}, Case{50, false}, Case{0, true},
                 Case{0.07f, true}, Case{0, false, 20, 3}}) {
    SCOPED_TRACE(testing::Message() << c.cellSize << (c.farApart ? " far apart " : " ") << c.count);
    const float cellSize = c.cellSize;
    eng::Engine engine;
    engine.System<eng::Physics2D>().cellSize = cellSize;
    // Seeded afresh for each case, so a failing case can be repeated on its own.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(-c.spread, c.spread), extent(0.05f, 2.5f);
    std::multiset<std::pair<std::string, std::string>> seen;
    std::vector<eng::Collider2D*> colliders;
    for (int i = 0; i < c.count; ++i) {
      eng::GameObject* obj = engine.CreateObject("o" + std::to_string(i));
      eng::Vec3 at{coord(rng), coord(rng)};
      // Moves every third body far off, leaving two clusters. Floats near 60000 are 1/256 apart,
      // so positions there get rounded, but the expected pairs are worked out from the same
      // rounded positions.
      if (c.farApart && i % 3 == 0) at = at + eng::Vec3{60000, -60000, 0};
      obj->transform().SetPosition(at);
      if (i % 2) {
        auto* circle = obj->AddComponent<eng::CircleCollider2D>();
        circle->radius = extent(rng) / 2;
        colliders.push_back(circle);
      } else {
        auto* box = obj->AddComponent<eng::BoxCollider2D>();
        // Braces evaluate from left to right, so the width is drawn before the height and the
        // layout stays the same for a given seed.
        box->size = {extent(rng), extent(rng)};
        colliders.push_back(box);
      }
      obj->AddComponent<PairLog>()->seen = &seen;
    }
    // A wide one that covers many cells.
    eng::GameObject* floor = engine.CreateObject("floor");
    floor->transform().SetPosition({0, -5});
    auto* wide = floor->AddComponent<eng::BoxCollider2D>();
    // Runs from -15 to 15 on x, so with small cells it lies in a great many of them and shares
    // several with the same body. It must still be paired with that body once.
    wide->size = {30, 1};
    colliders.push_back(wide);
    floor->AddComponent<PairLog>()->seen = &seen;

    std::vector<eng::WorldShape2D> shapes;
    // Computed before the step from the same colliders. Nothing moves in between, so both sides of
    // the comparison see the same shapes.
    for (eng::Collider2D* collider : colliders) shapes.push_back(collider->ComputeWorldShape());
    std::multiset<std::pair<std::string, std::string>> expected;
    for (size_t i = 0; i < colliders.size(); ++i)
      for (size_t j = i + 1; j < colliders.size(); ++j)
        if (eng::ShapesOverlap(shapes[i], shapes[j])) {
          // Entered in both orders, because each of the two objects gets its own callback.
          expected.insert({colliders[i]->name(), colliders[j]->name()});
          expected.insert({colliders[j]->name(), colliders[i]->name()});
        }
    // Keeps the comparison from passing on next to nothing: 400 bodies must give more than 100
    // entries and 20 bodies more than 5.
    ASSERT_GT(expected.size(), size_t(c.count) / 4);

    engine.Step(kFixedFrame);
    EXPECT_EQ(seen, expected);
    // The system counts a pair once, while the expected set holds it twice.
    EXPECT_EQ(engine.System<eng::Physics2D>().pairCount() * 2, expected.size());
  }
}

TEST(Physics2DShapes, ANonFiniteShapeIsLoggedOnceAndIgnored) {
  eng::LogCapture capture;
  TriggerLog log;
  eng::Engine engine;
  MakeBox(engine, &log, "a", {0, 0});
  // Made on top of "a" and then moved to a NaN position before any step, so a report for this pair
  // would mean the bad shape had been used.
  MakeBox(engine, &log, "b", {0, 0})->transform().SetPosition({NAN, 0});
  engine.Step(kFixedFrame);
  // The second step meets the same bad shape again, and the count of 1 below shows that it isn't
  // logged a second time.
  engine.Step(kFixedFrame);
  EXPECT_EQ(log.Take(), Lines{});
  EXPECT_EQ(capture.Count("Physics2D: collider on 'b' has a non-finite shape; ignored"), 1);
}

}  // namespace
