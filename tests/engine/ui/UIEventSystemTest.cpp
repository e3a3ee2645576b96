/*
 * Drives a real engine with injected pointer input and checks which object the UI event system
 * hovers, presses, drags and clicks. Each test builds a canvas with the kit's builders, injects
 * downs, moves, ups or taps, and calls Step so that the frame handles them before anything is
 * checked. Results are read from two sides: the counters that the button callbacks raise in a
 * ButtonProbe, and the system's own hovered, pressed and dragged objects. Positions are injected
 * in screen pixels with y pointing up, and the layouts are chosen so that those numbers can be
 * worked out by hand.
 */
#include "engine/ui/UIEventSystem.h"

#include <gtest/gtest.h>

#include <functional>

#include "UiTestKit.h"
#include "engine/core/Log.h"
#include "engine/ui/UiRectMask.h"
#include "engine/ui/UiScrollView.h"

namespace {

using eng::Vec2;
using ui_test::ButtonProbe;
using ui_test::kDt;

// At 1080 x 1920 the canvas scale is 1: canvas units are pixels, the centre is (540, 960).
constexpr Vec2 kCentre{540, 960};

// Press and release arrive within a single frame, so the click can be checked as soon as this
// returns.
void Tap(eng::Engine& engine, Vec2 at) {
  engine.input().InjectTap(at);
  engine.Step(kDt);
}

// One stacking rule per case. The builder fills the two probes in place and returns an index into
// them, so the loop can check winner and loser without knowing the layout.
struct Overlap {
  const char* what;
  // Builds two buttons that both cover the centre; returns which one should get the click.
  std::function<int(eng::Engine&, ButtonProbe (&)[2])> build;
};

// The cases go from sibling order through canvas order to buttons that drop out of hit testing. In
// several of them the expected winner is built first, so creation order alone would give the wrong
// answer.
TEST(UiEventSystem, ClickReachesOnlyTheTopmostOfOverlappingButtons) {
  const Overlap cases[] = {
      {"later sibling is on top",
       [](eng::Engine& e, ButtonProbe (&b)[2]) {
         eng::GameObject* canvas = ui_test::MakeCanvas(e);
         ui_test::MakeButton(e, canvas, "A", {}, {300, 300}, b[0]);
         // Shifted by 50, B spans x 440 to 740 and A spans 390 to 690, so both still cover the tap
         // at x 540.
         ui_test::MakeButton(e, canvas, "B", {50, 0}, {300, 300}, b[1]);
         return 1;
       }},
      {"a child is drawn over a later sibling of its parent",
       [](eng::Engine& e, ButtonProbe (&b)[2]) {
         eng::GameObject* canvas = ui_test::MakeCanvas(e);
         eng::GameObject* panel = ui_test::MakeImage(e, canvas, "Panel", {}, {600, 600});
         ui_test::MakeButton(e, panel, "A", {}, {300, 300}, b[0]);
         ui_test::MakeButton(e, panel, "B", {}, {300, 300}, b[1]);
         // Among the panel's children A is now last and beats B, although B was created later.
         b[0].button->transform().SetAsLastSibling();
         return 0;
       }},
      {"higher sorting order wins though built first",
       [](eng::Engine& e, ButtonProbe (&b)[2]) {
         ui_test::MakeButton(e, ui_test::MakeCanvas(e, "Popup", 5), "A", {}, {300, 300}, b[0]);
         ui_test::MakeButton(e, ui_test::MakeCanvas(e, "Main", 0), "B", {}, {300, 300}, b[1]);
         return 0;
       }},
      {"on equal sorting order the canvas enabled later is on top",
       [](eng::Engine& e, ButtonProbe (&b)[2]) {
         // The canvas made first gets its button last. B would win if the age of the button
         // counted rather than that of its canvas.
         eng::GameObject* first = ui_test::MakeCanvas(e, "First", 2);
         ui_test::MakeButton(e, ui_test::MakeCanvas(e, "Second", 2), "A", {}, {300, 300}, b[0]);
         ui_test::MakeButton(e, first, "B", {}, {300, 300}, b[1]);
         return 0;
       }},
      {"a nested canvas overriding sorting lifts its tree",
       [](eng::Engine& e, ButtonProbe (&b)[2]) {
         eng::GameObject* canvas = ui_test::MakeCanvas(e);
         // Anchors at opposite corners with a zero size make the layer fill the canvas, so A's
         // centre is still the screen centre.
         eng::RectTransform* layer =
             ui_test::MakeRect(e, canvas, "Layer", ui_test::RectPlacement().Anchors({0, 0}, {1, 1}).Size({0, 0}));
         auto* nested = layer->gameObject().AddComponent<eng::Canvas>();
         // The nested order of 3 has to count against the outer canvas's 0. By sibling order alone
         // B would win, as it comes after the layer.
         nested->SetOverrideSorting(true);
         nested->SetSortingOrder(3);
         ui_test::MakeButton(e, &layer->gameObject(), "A", {}, {300, 300}, b[0]);
         ui_test::MakeButton(e, canvas, "B", {}, {300, 300}, b[1]);
         return 0;
       }},
      {"a hidden button lets the click through",
       [](eng::Engine& e, ButtonProbe (&b)[2]) {
         eng::GameObject* canvas = ui_test::MakeCanvas(e);
         ui_test::MakeButton(e, canvas, "A", {}, {300, 300}, b[0]);
         ui_test::MakeButton(e, canvas, "B", {}, {300, 300}, b[1]);
         b[1].button->gameObject().SetActive(false);
         return 0;
       }},
      {"a graphic that is no raycast target lets the click through",
       [](eng::Engine& e, ButtonProbe (&b)[2]) {
         eng::GameObject* canvas = ui_test::MakeCanvas(e);
         ui_test::MakeButton(e, canvas, "A", {}, {300, 300}, b[0]);
         ui_test::MakeButton(e, canvas, "B", {}, {300, 300}, b[1]);
         // The button component stays enabled here. Taking its image out of raycasting is enough
         // for the pointer to miss it.
         b[1].button->gameObject().GetComponent<eng::UiImage>()->raycastTarget = false;
         return 0;
       }},
  };
  for (const Overlap& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh engine per case keeps canvases and pointer state from leaking into the next one.
    eng::Engine engine;
    ButtonProbe b[2];
    int winner = c.build(engine, b);
    Tap(engine, kCentre);
    EXPECT_EQ(b[winner].clicks, 1);
    // With two probes, 1 - winner is the index of the other: 0 gives 1 and 1 gives 0.
    EXPECT_EQ(b[1 - winner].clicks, 0);
    // The loser must not see the press either, since a press effect on a covered button would show
    // even without a click.
    EXPECT_EQ(b[1 - winner].downs, 0);
    // The pointer still counts as over the UI after the tap's release, because its last position
    // lies on a button.
    EXPECT_TRUE(engine.System<eng::UIEventSystem>().IsPointerOverUi());
  }
}

// Separates two ways of being unusable. A button whose image is still active blocks what lies
// below it, while one that is inactive in the hierarchy leaves the way free.
TEST(UiEventSystem, UnusableButtonsGetNothing) {
  struct Case {
    const char* what;
    std::function<void(eng::UiButton&)> spoil;
    // False means the tap is swallowed: neither button reacts, though the pointer did hit the
    // upper one's image.
    bool lowerGetsClick;  // whether the button below takes the tap instead
  };
  const Case cases[] = {
      {"not interactable: still covers what is below", [](eng::UiButton& b) { b.SetInteractable(false); }, false},
      {"inactive object", [](eng::UiButton& b) { b.gameObject().SetActive(false); }, true},
      {"inactive parent", [](eng::UiButton& b) { b.transform().parent()->gameObject().SetActive(false); }, true},
      {"button component disabled: its image still covers what is below",
       [](eng::UiButton& b) { b.SetEnabled(false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Engine engine;
    eng::GameObject* canvas = ui_test::MakeCanvas(engine);
    ButtonProbe lower, upper;
    ui_test::MakeButton(engine, canvas, "Lower", {}, {400, 400}, lower);
    // The holder has no graphic, so it catches nothing itself. It gives the upper button a parent
    // of its own, which the inactive parent case can switch off without hiding the lower button or
    // the canvas.
    eng::RectTransform* holder = ui_test::MakeRect(engine, canvas, "Holder", ui_test::RectPlacement());
    ui_test::MakeButton(engine, &holder->gameObject(), "Upper", {}, {200, 200}, upper);
    // Spoiling comes after the build, so the button has to react to a change of state and not just
    // to how it was set up.
    c.spoil(*upper.button);
    Tap(engine, kCentre);
    // The counters only go up, so a sum of zero proves that each of the four is zero.
    EXPECT_EQ(upper.clicks + upper.downs + upper.ups + upper.enters, 0);
    EXPECT_EQ(lower.clicks, c.lowerGetsClick ? 1 : 0);
  }
}

// Follows one press through separate frames, checking the button's callbacks and the system's
// state after each, then repeats it with a return to the button.
TEST(UiEventSystem, PressThenDragOffGivesNoClick) {
  eng::Engine engine;
  eng::GameObject* canvas = ui_test::MakeCanvas(engine);
  ButtonProbe play;
  ui_test::MakeButton(engine, canvas, "PlayButton", {}, {200, 100}, play);

  engine.input().InjectDown(kCentre);
  engine.Step(kDt);
  EXPECT_EQ(play.downs, 1);
  EXPECT_TRUE(play.button->pressed());
  EXPECT_EQ(engine.System<eng::UIEventSystem>().pressedObject(), &play.button->gameObject());

  // The button spans y 910 to 1010 and the pointer goes to 1260. Leaving ends the hover but not
  // the press, which stays with the button until the release.
  engine.input().InjectMove(kCentre + Vec2{0, 300});  // off the button
  engine.Step(kDt);
  EXPECT_EQ(play.exits, 1);
  EXPECT_EQ(engine.System<eng::UIEventSystem>().hoveredObject(), nullptr);
  EXPECT_FALSE(engine.System<eng::UIEventSystem>().IsPointerOverUi());

  engine.input().InjectUp(kCentre + Vec2{0, 300});
  engine.Step(kDt);
  // A click needs the release over the pressed button, whereas the up goes to the pressed button
  // wherever the pointer is.
  EXPECT_EQ(play.clicks, 0);
  EXPECT_EQ(play.ups, 1) << "a press effect must be able to undo itself";
  EXPECT_FALSE(play.button->pressed());
  EXPECT_EQ(engine.System<eng::UIEventSystem>().pressedObject(), nullptr);

  // Wandering off and back before the release still clicks.
  engine.input().InjectDown(kCentre);
  // The four events share one frame, so they must be handled in order and not reduced to the last
  // position. The final point, x 560, lies inside the button's 440 to 640.
  engine.input().InjectMove(kCentre + Vec2{0, 300});
  engine.input().InjectMove(kCentre + Vec2{20, 0});
  engine.input().InjectUp(kCentre + Vec2{20, 0});
  engine.Step(kDt);
  EXPECT_EQ(play.clicks, 1);
}

// Feeds sequences that a well-behaved pointer would not produce. The counters are never reset, so
// later expectations build on earlier ones.
TEST(UiEventSystem, OddInputIsSettledWithoutClicks) {
  eng::Engine engine;
  eng::GameObject* canvas = ui_test::MakeCanvas(engine);
  ButtonProbe a, b;
  ui_test::MakeButton(engine, canvas, "A", {-300, 0}, {200, 200}, a);
  // A spans x 140 to 340 and B spans 740 to 940. The gap between them means that a point hits one
  // button at most.
  ui_test::MakeButton(engine, canvas, "B", {300, 0}, {200, 200}, b);
  eng::LogCapture log;

  engine.input().InjectUp(kCentre + Vec2{-300, 0});
  engine.Step(kDt);
  EXPECT_EQ(a.clicks + a.ups, 0);
  EXPECT_EQ(log.Count("UI: pointer up without a press, ignored"), 1);

  // Down on A, down again on B, up on B: A's press ends quietly, B clicks.
  engine.input().InjectDown(kCentre + Vec2{-300, 0});
  // No up for A comes before this down, so the system has to close A's press itself. A still gets
  // its up callback, which keeps downs and ups paired.
  engine.input().InjectDown(kCentre + Vec2{300, 0});
  engine.input().InjectUp(kCentre + Vec2{300, 0});
  engine.Step(kDt);
  EXPECT_EQ(a.downs, 1);
  EXPECT_EQ(a.ups, 1);
  EXPECT_EQ(a.clicks, 0);
  EXPECT_EQ(b.clicks, 1);
  EXPECT_EQ(log.Count("UI: a second pointer down; the first press ends without a click"), 1);

  // A key acting as a tap hits no UI.
  engine.input().InjectTap(kCentre + Vec2{300, 0}, /*fromKey=*/true);
  engine.Step(kDt);
  // Still the one click from the step before, although the key's tap carries a position right on
  // B.
  EXPECT_EQ(b.clicks, 1);

  // A drag that leaves the screen, and a button hidden while pressed.
  engine.input().InjectDown(kCentre + Vec2{300, 0});
  // Far outside the screen on both axes. The press is left open here so that the next steps can
  // hide the button while it is held.
  engine.input().InjectMove({-5000, 99999});
  engine.Step(kDt);
  // The pointer then comes back to where B was and lets go. An inactive button must not click, and
  // the system must not keep it as the pressed object.
  b.button->gameObject().SetActive(false);
  engine.input().InjectMove(kCentre + Vec2{300, 0});
  engine.input().InjectUp(kCentre + Vec2{300, 0});
  engine.Step(kDt);
  EXPECT_EQ(b.clicks, 1);
  EXPECT_EQ(engine.System<eng::UIEventSystem>().pressedObject(), nullptr);
}

// Being over the UI and having something to press are different questions: a plain image answers
// yes to the first and no to the second.
TEST(UiEventSystem, PointerOverUiCountsEveryRaycastTarget) {
  eng::Engine engine;
  eng::GameObject* canvas = ui_test::MakeCanvas(engine);
  ui_test::MakeImage(engine, canvas, "Backdrop", {}, {300, 300});
  EXPECT_FALSE(engine.System<eng::UIEventSystem>().IsPointerOverUi()) << "no pointer yet";
  Tap(engine, kCentre);
  EXPECT_TRUE(engine.System<eng::UIEventSystem>().IsPointerOverUi());
  EXPECT_EQ(engine.System<eng::UIEventSystem>().pressedObject(), nullptr) << "a plain image is no handler";
  // The backdrop spans x 390 to 690 and y 810 to 1110, so a tap near the screen's corner misses
  // it.
  Tap(engine, {10, 10});
  EXPECT_FALSE(engine.System<eng::UIEventSystem>().IsPointerOverUi());
}

// A shop: a vertical scroll view whose tiles are buttons, clipped by the viewport.
struct Shop {
  eng::UiScrollView* scroll = nullptr;
  eng::RectTransform* content = nullptr;
  ButtonProbe tile;        // at the top of the content, in view
  ButtonProbe hiddenTile;  // below the viewport's bottom edge
  ButtonProbe below;       // a button on the canvas under the hidden tile
};

// Shop is filled in place because the callbacks hold references to its probes. The viewport covers
// y 560 to 1360.
void BuildShop(eng::Engine& engine, Shop& shop) {
  eng::GameObject* canvas = ui_test::MakeCanvas(engine);
  // Built before the viewport and so drawn under it. Its centre is at y 960 - 500 = 460.
  ui_test::MakeButton(engine, canvas, "Below", {0, -500}, {200, 200}, shop.below);
  eng::GameObject* view = ui_test::MakeImage(engine, canvas, "Viewport", {}, {600, 800});
  view->AddComponent<eng::UiRectMask>();
  shop.content = ui_test::MakeRect(engine, view, "Content",
                                   ui_test::RectPlacement().Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size({0, 2000}));
  // The content's top meets the viewport's at y 1360, so its centre is at y 360.
  ui_test::MakeButton(engine, &shop.content->gameObject(), "Tile", {0, 900}, {200, 200}, shop.tile);
  // Centre at y 360 + 100 = 460, spanning 360 to 560. That is wholly below the viewport's bottom
  // edge and right over the button on the canvas.
  ui_test::MakeButton(engine, &shop.content->gameObject(), "HiddenTile", {0, 100}, {200, 200}, shop.hiddenTile);
  // The scroll view sits on the viewport, an ancestor of the tiles, so a drag that starts on a
  // tile can pass up to it.
  shop.scroll = view->AddComponent<eng::UiScrollView>();
  shop.scroll->content = shop.content;
  shop.scroll->horizontal = false;
}

// The tile and the scroll view compete for the same press, and the distance moved decides which of
// them gets it.
TEST(UiEventSystem, PressInsideAScrollViewClicksOrDragsNeverBoth) {
  eng::Engine engine;
  Shop shop;
  BuildShop(engine, shop);
  const Vec2 tile{540, 1260};

  // A wobble under the threshold is still a click.
  engine.input().InjectDown(tile);
  // The 6 pixels stay under the drag threshold, so the content must not move at all and the tile
  // keeps its press.
  engine.input().InjectMove(tile + Vec2{0, 6});
  engine.input().InjectUp(tile + Vec2{0, 6});
  engine.Step(kDt);
  EXPECT_EQ(shop.tile.clicks, 1);
  EXPECT_EQ(shop.content->anchoredPosition().y, 0);

  // Past the threshold the press becomes the scroll view's drag.
  engine.input().InjectDown(tile);
  engine.Step(kDt);
  engine.input().InjectMove(tile + Vec2{0, 30});
  engine.Step(kDt);
  EXPECT_EQ(engine.System<eng::UIEventSystem>().draggedObject(), &shop.scroll->gameObject());
  // Taking the press away from the tile is what rules out a click at the release, even if the
  // pointer is still over the tile.
  EXPECT_EQ(engine.System<eng::UIEventSystem>().pressedObject(), nullptr);
  // One up came from the click above and the second from losing the press to the drag.
  EXPECT_EQ(shop.tile.ups, 2) << "the tile lets go when the drag begins";
  engine.input().InjectMove(tile + Vec2{0, 130});
  engine.input().InjectUp(tile + Vec2{0, 130});
  engine.Step(kDt);
  EXPECT_EQ(shop.tile.clicks, 1);
  // The drag began at an offset of 30 and ended at 130, so the content follows for 100. The
  // distance used up in passing the threshold is not made good.
  EXPECT_NEAR(shop.content->anchoredPosition().y, 100, 0.01f) << "moved with the pointer since the drag began";
  EXPECT_EQ(engine.System<eng::UIEventSystem>().draggedObject(), nullptr);

  // Content outside the viewport is clipped: the tap reaches the button below.
  shop.scroll->StopMovement();
  // Back at the top, so that the hidden tile is again at y 460. Movement is stopped first, as
  // speed left from the drag could shift the content during the tap's frame.
  shop.content->SetAnchoredPosition({0, 0});
  Tap(engine, {540, 460});
  EXPECT_EQ(shop.hiddenTile.clicks, 0);
  EXPECT_EQ(shop.below.clicks, 1);
}

}  // namespace
