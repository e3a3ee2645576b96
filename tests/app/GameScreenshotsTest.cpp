// The real game drawn offscreen at scripted moments, checked with a few pixels: enough to
// catch a blank, a black or a broken frame, or a screen that is not the expected one.
#include <gtest/gtest.h>

#include <set>

#include "engine/sdl/SdlTestKit.h"
#include "session/UiPress.h"
#include "window/WindowRunner.h"
#include "game/gameplay/CharController.h"
#include "game/gameplay/MainGameManager.h"
#include "game/menus/ChestNodeController.h"
#include "game/presentation/LeaderboardScreen.h"
#include "game/state/GameCenterManager.h"
#include "services/LeaderboardDatabase.h"
#include "services/RemoteValues.h"
#include "services/SqliteLeaderboardService.h"
#include "support/ScopedEnv.h"
#include "support/SessionFixture.h"

namespace {

struct GameScreenshotsTest : testing_support::SessionFixture {
  test::ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};

  std::string Shot(const std::string& name, double atSeconds = 0) {
    std::string path = dataDir + "/" + name + ".png";
    brinewick::ScreenshotOptions options;
    options.renderer = "software";
    EXPECT_TRUE(brinewick::RenderScreenshot(*session, atSeconds, path, options));
    if (std::getenv("BW_KEEP_SHOTS")) std::filesystem::copy_file(path, "/tmp/" + name + ".png", std::filesystem::copy_options::overwrite_existing);
    return path;
  }
  // Coarse colours over a grid: a blank or broken frame has one or two.
  static size_t Variety(const sdl_test::Picture& p) {
    std::set<int> colours;
    for (int y = 0; y < p.height(); y += 40)
      for (int x = 0; x < p.width(); x += 40) {
        sdl_test::Rgb c = p.At(x, y);
        colours.insert((c.r / 32) * 64 + (c.g / 32) * 8 + c.b / 32);
      }
    return colours.size();
  }
  static bool Greenish(sdl_test::Rgb c) { return c.g > c.r + 40 && c.g > c.b + 20; }
  static bool Golden(sdl_test::Rgb c) { return c.r > 200 && c.g > 140 && c.b < 110; }
  static bool Whitish(sdl_test::Rgb c) { return c.r > 225 && c.g > 225 && c.b > 225; }
  static int CountIn(const sdl_test::Picture& p, int x0, int y0, int x1, int y1, bool (*test)(sdl_test::Rgb)) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += test(p.At(x, y)) ? 1 : 0;
    return n;
  }
  static bool AnyIn(const sdl_test::Picture& p, int x0, int y0, int x1, int y1, bool (*test)(sdl_test::Rgb)) {
    for (int y = y0; y < y1; y += 2)
      for (int x = x0; x < x1; x += 2)
        if (test(p.At(x, y))) return true;
    return false;
  }
  MainGameManager& gm() { return *engine().FindObjectOfType<MainGameManager>(); }
  void DieNow() {
    engine().Instantiate(gm().truckPrefabs.front(), gm()._charController->transform().position());
  }
  // Play, a bite a second in, then the end-of-run screen settled.
  bool PlayAndDie() {
    if (!brinewick::Press(engine(), "PlayButton")) return false;
    Seconds(1);
    DieNow();
    Seconds(3);
    return true;
  }
};

TEST_F(GameScreenshotsTest, StartScreenShowsThePlayButton) {
  LaunchIntoGame();
  sdl_test::Picture p(Shot("start", 1.5));
  ASSERT_TRUE(p.ok());
  EXPECT_EQ(p.width(), 1080);
  EXPECT_GT(Variety(p), 8u);
  EXPECT_TRUE(AnyIn(p, 380, 1080, 700, 1360, Greenish)) << "the green play button";
}

TEST_F(GameScreenshotsTest, MidRunShowsTheCoinAndTheField) {
  LaunchIntoGame();
  Seconds(1);
  ASSERT_TRUE(brinewick::Press(engine(), "PlayButton"));
  sdl_test::Picture p(Shot("run", 1.5));
  ASSERT_TRUE(p.ok());
  EXPECT_GT(Variety(p), 8u);
  EXPECT_TRUE(AnyIn(p, 440, 160, 640, 420, Golden)) << "the upper coin waits at the top";
}

TEST_F(GameScreenshotsTest, EndOfRunAndChestScreens) {
  SetRemote(R"({"SessionToShowEndGameChest": 2})");
  LaunchIntoGame();
  Seconds(3);  // a video has loaded by now, so the chest can be offered
  ASSERT_TRUE(PlayAndDie());
  sdl_test::Picture end(Shot("end"));
  ASSERT_TRUE(end.ok());
  EXPECT_GT(Variety(end), 6u);
  EXPECT_EQ(gm().currentScore, 0);

  Seconds(1);
  ASSERT_TRUE(PlayAndDie());
  auto* chest = engine().FindObjectOfType<ChestNodeController>();
  ASSERT_NE(chest, nullptr);
  ASSERT_TRUE(chest->isOpen()) << "the second run offers the chest";
  sdl_test::Picture p(Shot("chest"));
  ASSERT_TRUE(p.ok());
  EXPECT_GT(Variety(p), 8u);
  EXPECT_TRUE(AnyIn(p, 240, 500, 840, 1300, Golden)) << "the chest's gold";
}

// Rows at 1080 x 1920: the panel spans x 70..1010 (blue inside 115..965), row i is centred at y 510 + 100 i; the
// name column ends at x 760, the score column at 920.
TEST_F(GameScreenshotsTest, LeaderboardRowsStayInsideThePanelWhateverTheName) {
  const std::string longName = "Maximilian Alexander Throckmorton";  // 33 characters
  {
    std::string error;
    auto db = svc::LeaderboardDatabase::Open(dataDir + "/" + svc::SqliteLeaderboardOptions::kFileName, error);
    ASSERT_TRUE(db) << error;
    const std::pair<std::string, int> entries[] = {
        {longName, 340}, {"\xE6\x9D\x8E\xE5\xB0\x8F\xE9\xBE\x99", 99}, {"<size=400>Big</size>", 5}};
    for (const auto& [name, score] : entries) {
      ASSERT_TRUE(db->AddPlayer(name));
      ASSERT_TRUE(db->SubmitScore("bw_best_score", name, score, 1));
    }
  }
  eng::Settings::Global().SetCommandLine("player.name", "Ada");
  LaunchIntoGame();
  Seconds(1);
  sp().SetBestScore(12);
  Frames(4);
  Toolbox::Instance()->gameCenterManager->ShowLeaderboard();
  Frames(2);
  sdl_test::Picture p(Shot("leaderboard"));
  ASSERT_TRUE(p.ok());
  for (int row = 0; row < 4; ++row) {
    const int y = 510 + 100 * row;
    SCOPED_TRACE("row " + std::to_string(row));
    EXPECT_GT(CountIn(p, 220, y - 30, 760, y + 30, Whitish), 80) << "a name";
    EXPECT_GT(CountIn(p, 880, y - 30, 920, y + 30, Whitish), 40) << "the score, right-aligned";
    EXPECT_EQ(CountIn(p, 760, y - 40, 800, y + 40, Whitish), 0) << "nothing between name and score";
    EXPECT_EQ(CountIn(p, 120, y + 47, 960, y + 53, Whitish), 0) << "one line: nothing in the gap below";
  }
  EXPECT_EQ(CountIn(p, 0, 460, 70, 1000, Whitish), 0) << "nothing left of the panel";
  EXPECT_EQ(CountIn(p, 925, 460, 960, 1000, Whitish), 0) << "nothing right of the scores";
  EXPECT_EQ(CountIn(p, 1010, 460, 1080, 1000, Whitish), 0) << "nothing right of the panel";
  EXPECT_GT(p.At(130, 710).r, p.At(130, 610).r + 30) << "the player's row stands out";
  auto* screen = engine().FindObjectOfType<LeaderboardScreen>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->rows[2].name->text(), "Ada");
  EXPECT_TRUE(screen->rows[2].highlight->gameObject().activeSelf()) << "the player's own row";
  EXPECT_FALSE(screen->rows[0].highlight->gameObject().activeSelf());
  EXPECT_EQ(screen->rows[3].name->plainText(), "<size=400>Big</size>") << "a name is drawn as it is";
}

// The start screen is never still: the logo bobs and the play button floats. The bottom
// row closes up around the buttons it shows (no share button before a run).
TEST_F(GameScreenshotsTest, TheStartScreenMovesAndItsRowHasNoHole) {
  Launch();
  Frames(2);
  LaunchIntoGame();
  sdl_test::Picture a(Shot("start-a", 2.0));
  sdl_test::Picture b(Shot("start-b", 0.8));
  ASSERT_TRUE(a.ok() && b.ok());
  auto changed = [&](int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; y += 2)
      for (int x = 100; x < 980; x += 2) {
        sdl_test::Rgb p = a.At(x, y), q = b.At(x, y);
        n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60;
      }
    return n;
  };
  EXPECT_GT(changed(200, 820), 300) << "the logo moves";
  EXPECT_GT(changed(1000, 1450), 300) << "the play button moves";
  auto object = [&](const std::string& name) {
    eng::GameObject* found = nullptr;
    engine().ForEachObject([&](eng::GameObject& o) {
      if (o.name() == name) found = &o;
    });
    return found;
  };
  auto x = [&](const char* name) { return object(name)->GetComponent<eng::RectTransform>()->anchoredPosition().x; };
  ASSERT_NE(object("ShareButton"), nullptr);
  EXPECT_FALSE(object("ShareButton")->activeSelf());
  EXPECT_FLOAT_EQ(x("GiftButton"), -220);
  EXPECT_FLOAT_EQ(x("SkinsButton"), 0);
  EXPECT_FLOAT_EQ(x("LeaderboardButton"), 220);
}

// The chest's prize: the coin in its own gold over the rays, "YOU WON!" above it; then the
// gift's countdown on its dark tag under the button, white on dark.
TEST_F(GameScreenshotsTest, ThePrizeSitsOverItsRaysAndTheGiftTimerReads) {
  LaunchIntoGame();
  Seconds(2);
  ASSERT_TRUE(PlayAndDie());
  ASSERT_TRUE(brinewick::Press(engine(), "GiftButton"));
  Seconds(1);
  ASSERT_TRUE(brinewick::Press(engine(), "ChestContinueButton"));
  sdl_test::Picture prize(Shot("prize", 1.5));
  ASSERT_TRUE(prize.ok());
  // The coin icon is centred at (420, 880), 200 across; its face is gold all over.
  // The coin's own yellows keep their depth (red well above blue); rays over it would pale them.
  auto coin = [](sdl_test::Rgb c) { return c.r > 200 && c.r - c.b > 90; };
  EXPECT_GT(CountIn(prize, 380, 840, 460, 920, coin), 80 * 80 * 3 / 4) << "the coin is not washed out by the rays";
  EXPECT_GT(CountIn(prize, 300, 510, 780, 570, Whitish), 1500) << "YOU WON! heads the prize";

  ASSERT_TRUE(brinewick::Press(engine(), "ChestClaimButton"));
  sdl_test::Picture wait(Shot("gift-wait", 2));
  ASSERT_TRUE(wait.ok());
  // The time on its tag: centre (210, 1864), white figures on a dark pill.
  auto dark = [](sdl_test::Rgb c) { return c.r < 90 && c.g < 110 && c.b < 150; };
  const int white = CountIn(wait, 130, 1850, 290, 1880, Whitish);
  const int ground = CountIn(wait, 130, 1850, 290, 1880, dark);
  EXPECT_GT(white, 300) << "the figures";
  EXPECT_GT(ground, white) << "on a dark ground, not the white rim";
  EXPECT_GT(CountIn(wait, 150, 1815, 270, 1838, Whitish), 60) << "its label";
}

// Sharing puts the message on the clipboard and a toast says so, on the game's dark pill.
TEST_F(GameScreenshotsTest, AShareShowsTheClipboardToast) {
  LaunchIntoGame();
  Seconds(2);
  ASSERT_TRUE(PlayAndDie());
  ASSERT_TRUE(brinewick::Press(engine(), "ShareButton"));
  sdl_test::Picture p(Shot("toast", 0.4));
  ASSERT_TRUE(p.ok());
  auto dark = [](sdl_test::Rgb c) { return c.r < 70 && c.g < 90 && c.b < 120; };
  EXPECT_GT(CountIn(p, 200, 1440, 880, 1520, dark), 10000) << "the pill";
  EXPECT_GT(CountIn(p, 300, 1450, 780, 1510, Whitish), 1500) << "Copied to clipboard";
}

}  // namespace
