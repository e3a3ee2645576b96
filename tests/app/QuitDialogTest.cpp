// "Quit?" as a popup of the game over the real game booted headless: its buttons by
// mouse, keyboard and pad, and how it and the focus ring look in windows of every shape
// (BW_KEEP_SHOTS=1 keeps the pictures in /tmp to look at).
#include "desktop/QuitDialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/BackButton.h"
#include "desktop/DesktopControls.h"
#include "SessionShot.h"
#include "engine/sdl/SdlTestKit.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "session/UiPress.h"
#include "support/ScopedEnv.h"
#include "support/SessionFixture.h"
#include "window/WindowRunner.h"

namespace {

using eng::sdl::MenuKey;

struct QuitDialogTest : testing_support::SessionFixture {
  test::ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};
  std::unique_ptr<brinewick::DesktopControls> controls;

  void Open(int width = 1080, int height = 1920) {
    LaunchIntoGame();
    LaunchIntoGame();  // a second launch: the whole start screen
    engine().screen().width = width;
    engine().screen().height = height;
    Seconds(1.5);
    controls = std::make_unique<brinewick::DesktopControls>(*session, brinewick::HandleBack);
  }
  // One turn of the window loop: the keys and the pointer, a few steps, the drawing.
  bool Turn(std::vector<MenuKey> keys, bool pointer = false) {
    bool quit = controls->Handle(keys, pointer);
    Seconds(0.3);
    controls->BeforeDraw();
    return quit;
  }
  std::string Focused() {
    eng::UiButton* b = controls->focus().focused(engine());
    return b ? b->gameObject().name() : "";
  }
  sdl_test::Picture Shot(const std::string& name) { return app_test::SessionShot(*session, dataDir, name); }
};

TEST_F(QuitDialogTest, ItsButtonsAnswerByMouseKeyboardAndPad) {
  Open();
  struct Case {
    const char* what;
    std::vector<MenuKey> keys;  // after Escape opened it
    const char* click;          // then a click on this, if any
    bool quits;
  };
  const Case cases[] = {
      {"a click on QUIT", {}, brinewick::QuitDialog::kQuitButton, true},
      {"a click on STAY", {}, brinewick::QuitDialog::kStayButton, false},
      {"a click beside the panel", {}, "QuitPromptBackdrop", false},
      {"Left puts the ring on QUIT, Left again on STAY, then Enter", {MenuKey::Left, MenuKey::Left, MenuKey::Accept},
       nullptr, false},
      {"the d-pad: Right puts the ring on QUIT, then A", {MenuKey::Right, MenuKey::Accept}, nullptr, true},
      {"Tab to QUIT, Tab to STAY, then Enter", {MenuKey::Next, MenuKey::Next, MenuKey::Accept}, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(Turn({MenuKey::Back}));
    ASSERT_TRUE(controls->overlay().quitPromptShown());
    bool quit = false;
    for (MenuKey k : c.keys) quit = quit || Turn({k});
    if (c.click) {
      eng::GameObject* target = engine().Find(c.click);
      ASSERT_NE(target, nullptr);
      eng::Vec2 at = target->GetComponent<eng::RectTransform>()->screenCenter();
      if (std::string(c.click) == "QuitPromptBackdrop") at = {20, 20};  // a corner, clear of the panel
      engine().input().InjectTap(at);
      quit = Turn({}, true);
    }
    quit = quit || Turn({});  // the answer a click gave is taken at the next turn
    EXPECT_EQ(quit, c.quits);
    if (!c.quits) {
      EXPECT_FALSE(controls->overlay().quitPromptShown()) << "stay closes it";
    }
    EXPECT_EQ(sp().gameState, Constants::GameState::GameStartScreen) << "nothing under it was pressed";
    controls = std::make_unique<brinewick::DesktopControls>(*session, brinewick::HandleBack);  // a new window
  }
}

TEST_F(QuitDialogTest, ThePopupAndTheRingLookTheGamesAtEveryShape) {
  struct Shape {
    const char* name;
    int width, height;
  };
  const Shape shapes[] = {{"tall", 432, 960}, {"square", 800, 800}, {"wide", 1280, 720}, {"full-hd", 1920, 1080}};
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.name);
    Open(s.width, s.height);
    Turn({MenuKey::Back});
    Turn({MenuKey::Left});
    Turn({MenuKey::Left});
    ASSERT_EQ(Focused(), brinewick::QuitDialog::kStayButton);
    ASSERT_TRUE(controls->overlay().ringShown());
    sdl_test::Picture p = Shot(std::string("quit-") + s.name);
    ASSERT_TRUE(p.ok());
    // The ring's gold right above STAY's top edge, and none of it across the button.
    eng::Rect stay = engine().Find(brinewick::QuitDialog::kStayButton)->GetComponent<eng::RectTransform>()->screenRect();
    auto gold = [](sdl_test::Rgb c) { return c.r > 220 && c.g > 180 && c.b < 110; };
    const int cx = int(stay.x + stay.width / 2), top = p.height() - int(stay.y + stay.height);
    bool above = false;
    for (int y = top - 20; y < top && !above; ++y) above = gold(p.At(cx, std::max(0, y)));
    EXPECT_TRUE(above) << "the ring over STAY";
    EXPECT_FALSE(gold(p.At(cx, p.height() - int(stay.y + stay.height / 2)))) << "the ring is not across it";
  }
}

}  // namespace
