/*
 * Checks how a scroll view moves its content under drags, flings, spring-back and direct
 * positioning. BuildList makes a vertical list whose callbacks count into a List, Drag plays a
 * press with steady moves, and ContentY reads the result. Content y grows as the list scrolls
 * towards its end, while the normalized position runs the other way, from 1 at the top to 0 at the
 * bottom. Most expectations depend on the fixed frame time, since speed and decay are measured
 * over steps of a sixtieth of a second.
 */
#include "engine/ui/UiScrollView.h"

#include <gtest/gtest.h>

#include <cmath>

#include "UiTestKit.h"
#include "engine/ui/UIEventSystem.h"

namespace {

using eng::Vec2;
using ui_test::kDt;

constexpr Vec2 kCentre{540, 960};

// A 600 x 800 viewport at the screen centre (canvas scale 1) over 2000-high content whose
// top starts at the viewport's top: it scrolls 1200 units.
struct List {
  eng::UiScrollView* scroll = nullptr;
  eng::RectTransform* content = nullptr;
  int begins = 0, drags = 0, ends = 0, changes = 0;
  // Starts outside the 0 to 1 range, so a value that was never reported cannot pass for a real
  // one.
  Vec2 lastValue{-1, -1};
};

// The callbacks capture the list by reference, so it must stay at the same address while the
// scroll view can raise events.
void BuildList(eng::Engine& engine, List& list, float contentHeight = 2000) {
  eng::GameObject* canvas = ui_test::MakeCanvas(engine);
  eng::GameObject* view = ui_test::MakeImage(engine, canvas, "Viewport", {}, {600, 800});
  list.content =
      ui_test::MakeRect(engine, view, "Content",
                        ui_test::RectPlacement().Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size({0, contentHeight}));
  list.scroll = view->AddComponent<eng::UiScrollView>();
  list.scroll->content = list.content;
  // Leaves y as the one axis that scrolls.
  list.scroll->horizontal = false;
  list.scroll->onBeginDrag.Add([&list](const eng::PointerEventData&) { ++list.begins; });
  list.scroll->onDrag.Add([&list](const eng::PointerEventData&) { ++list.drags; });
  list.scroll->onEndDrag.Add([&list](const eng::PointerEventData&) { ++list.ends; });
  list.scroll->onValueChanged.Add([&list](Vec2 v) {
    ++list.changes;
    list.lastValue = v;
  });
  engine.Step(kDt);
}

// Presses at the centre and moves by `step` per frame for `frames` frames; no release.
Vec2 Drag(eng::Engine& engine, Vec2 step, int frames) {
  // The press gets a frame of its own before the first move. The last position is returned so that
  // the caller can release there without adding movement.
  Vec2 at = kCentre;
  engine.input().InjectDown(at);
  engine.Step(kDt);
  for (int i = 0; i < frames; ++i) {
    at += step;
    engine.input().InjectMove(at);
    engine.Step(kDt);
  }
  return at;
}

float ContentY(const List& list) { return list.content->anchoredPosition().y; }

// Follows one fling from press to standstill: the drag, the release, the decay and the final rest.
TEST(UiScrollView, DragMovesTheContentAndInertiaDecaysAfterRelease) {
  eng::Engine engine;
  List list;
  BuildList(engine, list);

  Vec2 end = Drag(engine, {0, 20}, 15);  // 300 px up at 1200 px/s
  EXPECT_TRUE(list.scroll->dragging());
  EXPECT_EQ(list.begins, 1);
  // The move that begins the drag also counts as a drag event, so 15 moves give 15 events, though
  // the content follows only 14 of them: 14 x 20 = 280.
  EXPECT_EQ(list.drags, 15);
  // The drag begins at the first move past the threshold (20 px) and follows from there.
  EXPECT_NEAR(ContentY(list), 280, 0.01f);
  EXPECT_GT(list.changes, 0);
  // 280 of 1200 units are scrolled, so the reported value is about 0.767.
  EXPECT_NEAR(list.lastValue.y, 1 - 280.0f / 1200, 1e-3f);

  engine.input().InjectUp(end);
  engine.Step(kDt);
  EXPECT_EQ(list.ends, 1);
  EXPECT_FALSE(list.scroll->dragging());
  float v0 = list.scroll->velocity().y;
  EXPECT_GT(v0, 900) << "the release keeps most of the drag's speed";
  EXPECT_LT(v0, 1200);

  float y0 = ContentY(list);
  for (int i = 0; i < 60; ++i) engine.Step(kDt);
  // Sixty steps make one second. The tolerance is one percent of the starting speed.
  EXPECT_NEAR(list.scroll->velocity().y, v0 * 0.135f, v0 * 0.01f) << "13.5 % of the speed is left after a second";
  EXPECT_GT(ContentY(list), y0 + 200);

  // Pure decay would never reach zero, so the view must cut off small speeds. The limit of 600
  // frames, ten seconds, keeps a failure from hanging the test.
  for (int i = 0; i < 600 && list.scroll->velocity().y != 0; ++i) engine.Step(kDt);
  EXPECT_EQ(list.scroll->velocity().y, 0);
  float rest = ContentY(list);
  engine.Step(kDt);
  EXPECT_EQ(ContentY(list), rest);
  // Staying short of the end matters here, because running past it would bring in the spring and
  // spoil the check of plain decay.
  EXPECT_LT(rest, 1200) << "this fling stays inside the content";
  EXPECT_NEAR(list.scroll->verticalNormalizedPosition(), 1 - rest / 1200, 1e-3f);
}

TEST(UiScrollView, PressStopsAFling) {
  eng::Engine engine;
  List list;
  BuildList(engine, list);
  Vec2 end = Drag(engine, {0, 20}, 15);
  engine.input().InjectUp(end);
  for (int i = 0; i < 10; ++i) engine.Step(kDt);
  // Without a moving fling the rest of the test would pass without proving anything, so it stops
  // here if there is none.
  ASSERT_GT(list.scroll->velocity().y, 0);

  engine.input().InjectDown(kCentre);
  engine.Step(kDt);
  // Read after the frame that handled the press. From then on a held finger must keep the content
  // still.
  float held = ContentY(list);
  EXPECT_EQ(list.scroll->velocity().y, 0);
  engine.Step(kDt);
  EXPECT_EQ(ContentY(list), held);
}

// The same pull is repeated for each movement type on a fresh engine. Only the position while held
// and the position a second after release differ.
TEST(UiScrollView, PullingPastTheTopDependsOnTheMovementType) {
  struct Case {
    eng::UiScrollView::MovementType type;
    const char* what;
  };
  for (Case c : {Case{eng::UiScrollView::MovementType::Elastic, "elastic"},
                 Case{eng::UiScrollView::MovementType::Clamped, "clamped"},
                 Case{eng::UiScrollView::MovementType::Unrestricted, "unrestricted"}}) {
    SCOPED_TRACE(c.what);
    eng::Engine engine;
    List list;
    BuildList(engine, list);
    list.scroll->movementType = c.type;
    // With inertia off, whatever moves after the release is the spring and not a leftover fling.
    list.scroll->inertia = false;

    // The moves add up to 320 pixels, and the first 20 go into passing the threshold.
    Vec2 end = Drag(engine, {0, -20}, 16);  // pulls the content 300 units down past its top
    float pulled = ContentY(list);
    engine.input().InjectUp(end);
    for (int i = 0; i < 60; ++i) engine.Step(kDt);
    float after = ContentY(list);

    switch (c.type) {
      case eng::UiScrollView::MovementType::Elastic:
        EXPECT_LT(pulled, -100) << "follows the pointer";
        EXPECT_GT(pulled, -300) << "on a rubber band";
        EXPECT_NEAR(after, 0, 0.5f) << "springs back within a second";
        break;
      case eng::UiScrollView::MovementType::Clamped:
        EXPECT_EQ(pulled, 0);
        EXPECT_EQ(after, 0);
        break;
      case eng::UiScrollView::MovementType::Unrestricted:
        EXPECT_NEAR(pulled, -300, 0.01f);
        // Unrestricted content has no edge to return to, so it stays where it was left.
        EXPECT_NEAR(after, -300, 0.01f);
        break;
    }
  }
}

// Sets positions directly, without a pointer, and checks the conversion to content units and the
// value reported.
TEST(UiScrollView, NormalizedPositionRunsFromBottomToTop) {
  eng::Engine engine;
  List list;
  BuildList(engine, list);
  EXPECT_NEAR(list.scroll->verticalNormalizedPosition(), 1, 1e-4f) << "built showing the top";

  list.scroll->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(ContentY(list), 1200, 0.01f);
  EXPECT_NEAR(list.lastValue.y, 0, 1e-4f);
  list.scroll->SetNormalizedPosition({0.3f, 0.25f});  // x is not scrollable: ignored
  // A quarter of the way up from the bottom is 1200 x (1 - 0.25) = 900.
  EXPECT_NEAR(ContentY(list), 900, 0.01f);
  EXPECT_EQ(list.content->anchoredPosition().x, 0);
  // Clamped to 1, which is the top and so a content y of 0.
  list.scroll->SetVerticalNormalizedPosition(7);  // out of range: clamped
  EXPECT_NEAR(ContentY(list), 0, 0.01f);

  // Settled content raises nothing more.
  int changes = list.changes;
  for (int i = 0; i < 5; ++i) engine.Step(kDt);
  // Change events must come from movement and not from every frame, or listeners would be called
  // without end.
  EXPECT_EQ(list.changes, changes);
}

// Content 500 high in a view of 800 leaves no range to scroll. The normalized position is then
// reported as 0 and setting it has no effect, which also avoids dividing by a range of zero.
TEST(UiScrollView, ContentSmallerThanTheViewStaysAtItsPivotEdge) {
  eng::Engine engine;
  List list;
  BuildList(engine, list, 500);
  EXPECT_EQ(list.scroll->verticalNormalizedPosition(), 0);
  list.scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_EQ(ContentY(list), 0);

  Vec2 end = Drag(engine, {0, 20}, 10);
  // A drag still pulls short content away from its edge. The movement type is left at its default
  // here, and the spring brings the content back.
  EXPECT_GT(ContentY(list), 0);
  engine.input().InjectUp(end);
  for (int i = 0; i < 120; ++i) engine.Step(kDt);
  EXPECT_NEAR(ContentY(list), 0, 0.5f) << "springs back to the top";
}

}  // namespace
