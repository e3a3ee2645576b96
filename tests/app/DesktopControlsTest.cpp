// The window's keyboard and gamepad controls over the real game booted headless: the
// focus ring over the menus, Play on Space/Enter/A, Escape and its "Quit?", and the
// pause with its resume countdown.
#include "desktop/DesktopControls.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "desktop/BackButton.h"
#include "session/UiPress.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "game/gameplay/MainGameManager.h"
#include "support/SessionFixture.h"

namespace {

using eng::sdl::MenuKey;
using State = brinewick::PauseGate::State;

// The base fixture boots the session; the controls stay null until Open() builds them on it, so
// every test here calls Open() first.
struct DesktopControlsTest : testing_support::SessionFixture {
  std::unique_ptr<brinewick::DesktopControls> controls;

  // A second launch: the first shows Play alone.
  void Open() {
    LaunchIntoGame();
    LaunchIntoGame();
    Seconds(1.5);
    controls = std::make_unique<brinewick::DesktopControls>(*session, brinewick::HandleBack);
  }
  // Hands one batch of keys to the controls, then lets 0.6 s of the game pass with a BeforeDraw on
  // each side, so the focus and overlay are read after the menus have moved. The result is
  // Handle's own: true when the game is to quit.
  bool Keys(std::vector<MenuKey> keys, bool pointer = false) {
    bool quit = controls->Handle(keys, pointer);
    controls->BeforeDraw();
    Seconds(0.6);
    controls->BeforeDraw();
    return quit;
  }
  // Tab until the named button has the focus; false after a full round without it.
  bool TabTo(const std::string& name) {
    // The focus is tested before each press, so a button that already has it costs no key, and the
    // 20 tries bound the walk when the name is never reached.
    for (int i = 0; i < 20; ++i) {
      if (Focused() == name) return true;
      Keys({MenuKey::Next});
    }
    return false;
  }
  // An empty name stands for no focus, which lets the tests compare strings without a null check.
  std::string Focused() {
    eng::UiButton* b = controls->focus().focused(engine());
    return b ? b->gameObject().name() : "";
  }
  // An object that cannot be found counts as inactive, the same as one that is hidden or has a
  // hidden parent.
  bool Active(const char* name) {
    eng::GameObject* obj = engine().Find(name);
    return obj && obj->activeInHierarchy();
  }
  bool Running() { return sp().gameState == Constants::GameState::GameRunning; }
};

TEST_F(DesktopControlsTest, ArrowsAndTabWalkTheStartScreenAndAPanel) {
  Open();
  EXPECT_FALSE(controls->overlay().ringShown()) << "no ring before a key is used";
  Keys({MenuKey::Next});
  EXPECT_EQ(Focused(), "PlayButton") << "the first move lands on Play";
  EXPECT_TRUE(controls->overlay().ringShown());
  // The ring sits around the button it marks.
  eng::Rect play = engine().Find("PlayButton")->GetComponent<eng::RectTransform>()->screenRect();
  eng::Rect left = engine().Find("FocusRingLeft")->GetComponent<eng::RectTransform>()->screenRect();
  eng::Rect top = engine().Find("FocusRingTop")->GetComponent<eng::RectTransform>()->screenRect();
  // The left bar must begin outside the button but less than 40 units away. Since y grows upward
  // in these rectangles, the button's upper edge is y + height, and the top bar has to lie above
  // it.
  EXPECT_LT(left.x, play.x);
  EXPECT_GT(left.x, play.x - 40);
  EXPECT_GT(top.y, play.y + play.height);
  EXPECT_GT(top.width, play.width);

  std::set<std::string> seen;
  // The names go into a set because only reaching them matters: the order is free, and eight moves
  // may pass the same button twice.
  for (int i = 0; i < 8; ++i) {
    Keys({MenuKey::Next});
    seen.insert(Focused());
  }
  for (const char* name : {"PlayButton", "SettingsButton", "CoinsButton", "GiftButton", "SkinsButton"})
    EXPECT_TRUE(seen.count(name)) << "Tab reaches " << name;

  // Arrows go by direction: Down from Play reaches the bottom row, Up comes back.
  Keys({MenuKey::Previous});
  ASSERT_TRUE(TabTo("PlayButton"));
  Keys({MenuKey::Down});
  std::string below = Focused();
  // Either button of the bottom row is accepted, so the test does not depend on which of the two
  // counts as nearest below Play.
  EXPECT_TRUE(below == "SkinsButton" || below == "ShareButton") << below;
  Keys({MenuKey::Up});
  EXPECT_EQ(Focused(), "PlayButton");

  // Enter presses the focused button: the settings panel opens, and the focus is its own.
  ASSERT_TRUE(TabTo("SettingsButton"));
  Keys({MenuKey::Accept});
  Seconds(1);
  ASSERT_TRUE(Active("SettingsPanel"));
  EXPECT_FALSE(Running()) << "Enter pressed the focused button, not Play";
  EXPECT_EQ(Focused(), "") << "the start screen's button is under the panel now";
  for (int i = 0; i < 4; ++i) {
    Keys({MenuKey::Next});
    eng::GameObject* f = engine().Find(Focused());
    ASSERT_NE(f, nullptr);
    bool inPanel = false;
    // The button may be nested several levels deep in the panel, so its ancestors are climbed to
    // the root, and one match on the way is enough.
    for (eng::Transform* t = &f->transform(); t; t = t->parent()) inPanel |= t->gameObject().name() == "SettingsPanel";
    EXPECT_TRUE(inPanel) << Focused() << " is not the panel's";
  }
  // Escape closes the panel on top.
  Keys({MenuKey::Back});
  Seconds(1);
  EXPECT_FALSE(Active("SettingsPanel"));
  // With a panel open, Back is spent on closing it; the same key raises the quit prompt only when
  // the start screen is on top, as the test of Escape below shows.
  EXPECT_FALSE(controls->overlay().quitPromptShown());
}

TEST_F(DesktopControlsTest, SpaceEnterAndAPressPlayAndRunKeysPressNoMenu) {
  Open();
  Keys({MenuKey::Accept});
  Seconds(0.5);
  ASSERT_TRUE(Running()) << "Space/Enter/A with no focus press Play";
  // In the run the keys are the backend's taps; as menu keys they press nothing.
  Keys({MenuKey::Next, MenuKey::Accept, MenuKey::Down, MenuKey::Back});
  // The four keys went in together, and each would leave its own trace: a focus and ring from Next
  // or Down, a press from Accept, a prompt from Back.
  EXPECT_EQ(Focused(), "");
  EXPECT_FALSE(controls->overlay().ringShown());
  EXPECT_FALSE(controls->overlay().quitPromptShown());
  EXPECT_FALSE(Active("SettingsPanel"));
  EXPECT_TRUE(Running());
}

TEST_F(DesktopControlsTest, EscapeOnTheStartScreenAsksBeforeQuitting) {
  Open();
  // One reply to the prompt: the keys pressed, whether the pointer was pressed, and whether Handle
  // must then report a quit.
  struct Case {
    std::vector<MenuKey> answer;
    bool pointer;
    bool quits;
  };
  const Case cases[] = {
      {{MenuKey::Back}, false, true},
      {{MenuKey::Accept}, false, true},
      {{MenuKey::Other}, false, false},
      {{MenuKey::Down}, false, false},
      {{}, true, false},  // a click
  };
  for (const Case& c : cases) {
    // The first Back only raises the prompt and must not report a quit; it takes a second Back or
    // an Accept to do that.
    EXPECT_FALSE(Keys({MenuKey::Back}));
    ASSERT_TRUE(controls->overlay().quitPromptShown());
    EXPECT_FALSE(brinewick::CheckPress(engine(), "PlayButton").ok()) << "the prompt covers the menu";
    EXPECT_EQ(Keys(c.answer, c.pointer), c.quits);
    if (!c.quits) {
      EXPECT_FALSE(controls->overlay().quitPromptShown());
      EXPECT_FALSE(Running()) << "the answer 'stay' pressed nothing";
    } else {
      // A confirmed quit would end the game, but here the loop goes on. The prompt is lowered by
      // hand, or the next case's opening Back would be taken as another yes.
      controls->overlay().ShowQuitPrompt(false);
    }
  }
}

TEST_F(DesktopControlsTest, LeavingARunShowsPausedAndReturnCountsDown) {
  Open();
  ASSERT_TRUE(brinewick::Press(engine(), "PlayButton"));
  Seconds(1);
  ASSERT_TRUE(Running());
  // HoldFrames is given its time as an argument, so the test moves this clock itself and the
  // countdown needs no real waiting.
  double t = 100;
  EXPECT_TRUE(controls->HoldFrames(true, t));
  EXPECT_EQ(controls->pause().state(), State::PausedRun);
  EXPECT_TRUE(controls->overlay().pausedShown());
  // Five more seconds away change nothing, because the countdown starts at the return and not at
  // the moment of leaving.
  EXPECT_TRUE(controls->HoldFrames(true, t += 5));

  const double step = brinewick::PauseGate::kStepSeconds;
  // The time since the previous moment, whether frames are still held then, and the number on
  // screen, where 0 means none. The times add up: 3 shows on return, 2 after one step, 1 after
  // two, and after three steps the run goes on.
  struct Moment {
    double after;
    bool hold;
    int number;
  };
  const Moment moments[] = {{0, true, 3}, {step, true, 2}, {step, true, 1}, {step, false, 0}};
  for (const Moment& m : moments) {
    t += m.after;
    // Tapped only in the held moments, since a tap made once the run is released would rightly
    // belong to it.
    if (m.hold) engine().input().InjectTap({10, 10});  // a tap while counting: dropped
    EXPECT_EQ(controls->HoldFrames(false, t), m.hold) << "at +" << m.after;
    EXPECT_FALSE(controls->overlay().pausedShown());
    EXPECT_EQ(controls->overlay().countdownShown(), m.number);
  }
  engine().input().BeginFrame();
  EXPECT_FALSE(engine().input().GetMouseButtonDown()) << "no tap of the countdown reaches the run";

  // Leaving during the countdown pauses again.
  controls->HoldFrames(true, t += 1);
  controls->HoldFrames(false, t += 1);
  EXPECT_EQ(controls->pause().state(), State::Countdown);
  // Only 0.1 s into the count, so the state must come from leaving again and not from a countdown
  // that ran out.
  controls->HoldFrames(true, t += 0.1);
  EXPECT_EQ(controls->pause().state(), State::PausedRun);
}

// The counterpart of leaving a run: with no run to get ready for, the menus are held while away
// but show no overlay, and the first call after the return, 0.01 s later, already lets frames
// through.
TEST_F(DesktopControlsTest, MenusFreezeWithoutOverlayAndGoOnAtOnce) {
  Open();
  EXPECT_TRUE(controls->HoldFrames(true, 1));
  EXPECT_EQ(controls->pause().state(), State::PausedMenus);
  EXPECT_FALSE(controls->overlay().pausedShown());
  EXPECT_FALSE(controls->HoldFrames(false, 1.01));
  EXPECT_EQ(controls->overlay().countdownShown(), 0);
}

}  // namespace

namespace {

// Enter (or A) with nothing focused presses the main button of the panel on top.
TEST_F(DesktopControlsTest, EnterOnAPanelPressesItsMainButton) {
  eng::TraceCapture trace;
  Open();
  Seconds(3);  // a video has loaded, so the coins panel offers one
  struct Case {
    const char* opener;
    const char* panel;
    const char* after;  // the trace line Enter leads to
  };
  const Case cases[] = {
      {"CoinsButton", "coins", "video-start from=coins"},
      {"SettingsButton", "settings", "panel-close name=settings"},
      {"SkinsButton", "shop", "panel-close name=shop"},  // the character in use: nothing but closing
      {"LeaderboardButton", "leaderboard", "panel-close name=leaderboard"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opener);
    ASSERT_TRUE(brinewick::Press(engine(), c.opener));
    Seconds(1);
    ASSERT_EQ(trace.Events("panel-open").back(), std::string("panel-open name=") + c.panel);
    const size_t before = trace.Lines().size();
    Keys({MenuKey::Accept});
    Seconds(1);
    std::vector<std::string> lines = trace.Lines();
    bool found = false;
    for (size_t i = before; i < lines.size() && !found; ++i) found = lines[i].find(c.after) != std::string::npos;
    EXPECT_TRUE(found) << c.after;
    EXPECT_FALSE(Running()) << "Play stays under the panel";
    for (int i = 0; i < 20 && !brinewick::CheckPress(engine(), "PlayButton").ok(); ++i) {
      brinewick::HandleBack(*session);  // back to the start screen
      Seconds(1);
    }
  }
}

}  // namespace
