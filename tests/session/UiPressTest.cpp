/*
 * Presses buttons by name on a small board and checks both outcomes: an accepted press becomes a
 * click in the next engine step, and a refused one gives its reason and clicks nothing. Each test
 * builds its own board, so the click counts start at zero, and starts its trace capture after the
 * board's first step. A tap injected straight into the input must leave the same trace as a press
 * by name.
 */
#include "session/UiPress.h"

#include <gtest/gtest.h>

#include "engine/core/Trace.h"
#include "engine/ui/UiTestKit.h"

namespace {

using ui_test::ButtonProbe;
using ui_test::kDt;

// A start screen of sorts: buttons in every state a press can meet.
struct PressBoard {
  eng::Engine engine{1};
  ButtonProbe play, off, hidden, under, onTop, far;

  PressBoard() {
    eng::GameObject* canvas = ui_test::MakeCanvas(engine);
    ui_test::MakeButton(engine, canvas, "Play", {0, -400}, {300, 150}, play);
    ui_test::MakeButton(engine, canvas, "Off", {0, -200}, {300, 150}, off);
    off.button->SetInteractable(false);
    ui_test::MakeButton(engine, canvas, "Hidden", {0, 0}, {300, 150}, hidden);
    hidden.button->gameObject().SetActive(false);
    ui_test::MakeButton(engine, canvas, "Under", {0, 200}, {300, 150}, under);
    // It shares Under's centre and measures 400 by 400 against 300 by 150, so no point of Under is
    // left clear.
    ui_test::MakeButton(engine, canvas, "OnTop", {0, 200}, {400, 400}, onTop);  // a popup over it
    // Active and enabled, but 3000 units off to the side: the table of refusals expects such a
    // button to count as hidden.
    ui_test::MakeButton(engine, canvas, "Far", {3000, 0}, {300, 150}, far);
    ui_test::MakeImage(engine, canvas, "Label", {0, 600}, {300, 100});
    engine.Step(kDt);
  }
};

TEST(UiPress, APressClicksThroughTheUiAndTracesOnce) {
  PressBoard board;
  eng::TraceCapture trace;
  EXPECT_TRUE(brinewick::Press(board.engine, "Play"));
  EXPECT_EQ(board.play.clicks, 0) << "the tap waits for the next frame's input step";
  board.engine.Step(kDt);
  EXPECT_EQ(board.play.clicks, 1);
  EXPECT_EQ(board.play.downs, 1);
  EXPECT_EQ(board.play.ups, 1);
  EXPECT_EQ(trace.Events("press"), std::vector<std::string>{"press target=Play"});
  EXPECT_TRUE(trace.Events("press-ignored").empty());
}

TEST(UiPress, RefusedPressesSayWhyAndClickNothing) {
  PressBoard board;
  struct Case {
    const char* name;
    const char* reason;
  } cases[] = {
      {"NoSuchButton", "missing"}, {"Hidden", "hidden"}, {"Far", "hidden"},
      {"Off", "disabled"},         {"Label", "disabled"}, {"Under", "covered"},
  };
  // Label is a plain image without a button, and is refused with the same reason as a button that
  // is switched off.
  for (const Case& c : cases) {
    // A new capture for each case holds that case's lines alone. Since it spans both calls,
    // finding exactly one press-ignored line also shows that CheckPress by itself traces nothing.
    eng::TraceCapture trace;
    EXPECT_STREQ(brinewick::CheckPress(board.engine, c.name).refusal, c.reason) << c.name;
    EXPECT_FALSE(brinewick::Press(board.engine, c.name)) << c.name;
    // A tap takes effect only in a step, so without this one a press queued by mistake would go
    // unnoticed.
    board.engine.Step(kDt);
    EXPECT_EQ(trace.Events("press-ignored"),
              std::vector<std::string>{std::string("press-ignored target=") + c.name + " reason=" + c.reason});
    EXPECT_TRUE(trace.Events("press").empty()) << c.name;
  }
  // OnTop is counted too, as a tap let through at Under's place would land on it.
  for (ButtonProbe* p : {&board.off, &board.hidden, &board.under, &board.onTop, &board.far})
    EXPECT_EQ(p->clicks + p->downs, 0);

  board.engine.SetApplicationPaused(true);
  // Nothing else about Play has changed since the board was built, so the pause alone accounts for
  // the refusal.
  EXPECT_STREQ(brinewick::CheckPress(board.engine, "Play").refusal, "paused");
}

TEST(UiPress, AWindowClickOnAButtonTracesTheSameWay) {
  PressBoard board;
  eng::TraceCapture trace;
  // The tap goes in without Press, so the press line has to come from the click itself.
  board.engine.input().InjectTap(board.play.button->gameObject().GetComponent<eng::RectTransform>()->screenCenter());
  board.engine.Step(kDt);
  EXPECT_EQ(trace.Events("press"), std::vector<std::string>{"press target=Play"});
  // A press that is not a click (down on one button, up elsewhere) traces nothing.
  board.engine.input().InjectDown(board.play.button->gameObject().GetComponent<eng::RectTransform>()->screenCenter());
  // The step between down and up puts them in separate frames, as a held press would be.
  board.engine.Step(kDt);
  board.engine.input().InjectUp({5, 5});
  board.engine.Step(kDt);
  // The one line is still that of the first tap.
  EXPECT_EQ(trace.Events("press").size(), 1u);
}

}  // namespace
