// Play from the start or the end screen, drawn offscreen 0.1 s later: the picture is the
// same with the screen that was left taken out of it, so nothing of that screen (score,
// best, REPLAY, the menu, its backdrop) covers the field the run has started on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/sdl/SdlTestKit.h"
#include "game/gameplay/CharController.h"
#include "game/gameplay/MainGameManager.h"
#include "session/UiPress.h"
#include "support/ScopedEnv.h"
#include "support/SessionFixture.h"
#include "window/WindowRunner.h"

namespace {

struct RunStartScreenshotsTest : testing_support::SessionFixture {
  test::ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};
  int width = 0, height = 0;

  sdl_test::Picture Shot(const std::string& name) {
    std::string path = dataDir + "/" + name + ".png";
    brinewick::ScreenshotOptions o;
    o.renderer = "software";
    o.width = width;
    o.height = height;
    EXPECT_TRUE(brinewick::RenderScreenshot(*session, 0, path, o));
    if (std::getenv("BW_KEEP_SHOTS"))
      std::filesystem::copy_file(path, "/tmp/" + name + ".png", std::filesystem::copy_options::overwrite_existing);
    return sdl_test::Picture(path);
  }
  MainGameManager& gm() { return *engine().FindObjectOfType<MainGameManager>(); }
};

TEST_F(RunStartScreenshotsTest, NothingOfTheScreenLeftCoversTheFieldATenthAfterPlay) {
  struct Case {
    const char* name;
    int width, height;
    bool fromEnd;  // else from the start screen
  };
  const Case cases[] = {
      {"phone-start", 540, 960, false},
      {"phone-end", 540, 960, true},
      {"landscape-end", 1280, 720, true},
      {"tall-end", 432, 960, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    width = c.width;
    height = c.height;
    LaunchIntoGame();
    LaunchIntoGame();  // a second launch: the whole menu
    engine().screen().width = width;
    engine().screen().height = height;
    Seconds(1.5);
    if (c.fromEnd) {
      ASSERT_TRUE(brinewick::Press(engine(), "PlayButton"));
      Seconds(1);
      engine().Instantiate(gm().truckPrefabs.front(), gm()._charController->transform().position());
      Seconds(4);  // the end screen settled and Play enabled
      ASSERT_TRUE(engine().Find("EndGameNode") && engine().Find("EndGameNode")->activeInHierarchy());
    }
    ASSERT_TRUE(brinewick::Press(engine(), "PlayButton"));
    Seconds(0.1);
    ASSERT_EQ(sp().gameState, Constants::GameState::GameRunning);
    sdl_test::Picture with = Shot(std::string("play-") + c.name);
    for (const char* left : {"EndGameNode", "MenuLayer", "Logo"})
      if (eng::GameObject* o = engine().Find(left)) o->SetActive(false);
    sdl_test::Picture without = Shot(std::string("play-") + c.name + "-bare");
    ASSERT_TRUE(with.ok() && without.ok());
    int differ = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < with.height(); ++y)
      for (int x = 0; x < with.width(); ++x)
        if (!sdl_test::Near(with.At(x, y), without.At(x, y), 3)) {
          if (differ++ == 0) firstX = x, firstY = y;
        }
    EXPECT_EQ(differ, 0) << "pixels of the screen left still drawn, the first at " << firstX << "," << firstY;
  }
}

}  // namespace
