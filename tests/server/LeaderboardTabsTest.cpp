// The leaderboard screen's Global, Daily and Local tabs: the real scenes headless against the
// real board service and Redis on loopback.
#include <gtest/gtest.h>

#include <thread>

#include "BoardStore.h"
#include "session/UiPress.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/presentation/LeaderboardScreen.h"
#include "game/state/DailyChallenge.h"
#include "replay/Daily.h"
#include "game/state/GameCenterManager.h"
#include "network/NetworkMakers.h"
#include "server/BoardStack.h"
#include "services/BoardClient.h"
#include "services/Platform.h"
#include "session/PlatformSetup.h"
#include "support/LoopbackHttpServer.h"
#include "support/LoopbackPorts.h"
#include "support/SessionFixture.h"

namespace {

using board_test::BoardStack;

// Open() brings the screen up, brinewick::Press switches tabs and FramesUntil() runs the engine
// while an answer travels over loopback. Expectations are then read from what the screen shows,
// through Status() and RowsShown().
struct LeaderboardTabsTest : testing_support::SessionFixture {
  // The game's board client and reader are the network's: a session here has them as the
  // desktop game does; the other tests of this binary keep the workers' platform.
  void SetUp() override {
    // The makers go in here, before a test calls LaunchIntoGame(), so the session launched there
    // is built with them.
    SessionFixture::SetUp();
    svc::PlatformMakers makers;
    svc::AddNetworkMakers(makers);
    brinewick::InstallPlatformMakers(std::move(makers));
  }
  void TearDown() override {
    // An empty set of makers replaces the network's once the base has torn down, so the next test
    // of the binary does not inherit them.
    SessionFixture::TearDown();
    brinewick::InstallPlatformMakers({});
  }
  // Looked up on each call instead of kept, because a test may end one session and launch another.
  // The result is dereferenced unchecked, so a game with the screen in it must be running.
  LeaderboardScreen& Screen() { return *engine().FindObjectOfType<LeaderboardScreen>(); }
  void Open() {
    // Just one frame, so a test can still see the loading text before waiting for an answer.
    Toolbox::Instance()->gameCenterManager->ShowLeaderboard();
    Frames(1);
  }
  // Frames with real time between them, as a player's would pass, until `done`.
  template <class Done>
  bool FramesUntil(Done done) {
    // At most 1000 rounds with 5 ms of sleep in each: a condition that never comes true takes at
    // least 5 seconds to give up, and the caller's ASSERT then fails.
    for (int i = 0; i < 1000 && !done(); ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Asked once more after the loop, so a condition met by the last frame still counts. `done`
    // runs many times and must not change what it tests.
    return done();
  }
  std::string Status() {
    LeaderboardScreen& s = Screen();
    // A hidden line reads as empty even if its text object still holds older words.
    return s.statusLine->activeSelf() ? s.statusText->plainText() : std::string();
  }
  int RowsShown() {
    int n = 0;
    // A row object can exist and be hidden, so rows are counted by their active root and not by
    // the size of the list.
    for (auto& row : Screen().rows) n += row.root->activeSelf();
    return n;
  }
};

TEST_F(LeaderboardTabsTest, GlobalShowsTheBoardsTopAndThePlayersOwnRankThenLocalTheLocalBoard) {
  BoardStack stack;
  // The port is known only once the stack is up, and the setting has to be in place before the
  // launch for the session to use this board.
  eng::Settings::Global().SetCommandLine("board.url", "http://127.0.0.1:" + std::to_string(stack.port()));
  eng::Settings::Global().SetCommandLine("player.name", "Ada");
  LaunchIntoGame();
  Seconds(1);
  sp().SetBestScore(12);  // the local board
  Frames(4);
  // The id comes from the running session's own client, so the entry written under it below is the
  // one the screen must take for the player's.
  const std::string me = svc::Platform::Current().board->PlayerId();
  // Twelve others, a name of markup among them, and the player 11th.
  board::Redis redis(stack.endpoint());
  for (int i = 0; i < 13; ++i) {
    board::Verdict v;
    v.board = "score";
    v.id = std::to_string(1000 + i) + "-0";
    // 63 letters and one hex digit make a 64-character id, different for each i; i == 10 gets the
    // player's own.
    v.player = i == 10 ? me : std::string(63, 'b') + "0123456789abcdef"[i];
    v.name = i == 10 ? "Ada" : i == 1 ? "<color=red>Red</color>" : "Diver " + std::to_string(i);
    v.verified = true;
    // Scores fall by 10 with no ties, so entry i has rank i + 1. For the player, i = 10 gives 500
    // - 100 = 400 at rank 11.
    v.score = 500 - i * 10;
    v.unixMs = 1798000000000 + i;
    ASSERT_TRUE(board::ApplyVerdict(redis, v));
  }

  Open();
  EXPECT_EQ(Screen().tab(), LeaderboardScreen::Tab::Global);
  EXPECT_EQ(Status(), LeaderboardScreen::kLoadingText) << "the frame that opens it does not wait for the board";
  ASSERT_TRUE(FramesUntil([&] { return Status().starts_with("Your rank"); })) << Status();
  EXPECT_EQ(Status(), "Your rank: 11   best 400");
  // Thirteen entries are on the board, but the screen shows the top ten, which leaves the player
  // in the status line only.
  EXPECT_EQ(RowsShown(), 10);
  EXPECT_EQ(Screen().rows[0].name->plainText(), "Diver 0");
  EXPECT_EQ(Screen().rows[0].score->plainText(), "500");
  EXPECT_EQ(Screen().rows[1].name->plainText(), "<color=red>Red</color>") << "a name is drawn as it is";
  EXPECT_EQ(Screen().rows[9].rank->plainText(), "10");
  for (auto& row : Screen().rows) EXPECT_FALSE(row.highlight->gameObject().activeSelf()) << "the player is 11th";

  ASSERT_TRUE(brinewick::Press(engine(), "LeaderboardLocalTab"));
  // One frame is enough here: the local board needs no answer from the service.
  Frames(1);
  EXPECT_EQ(Screen().tab(), LeaderboardScreen::Tab::Local);
  // The single local entry is the best score of 12 set above; none of the thirteen board rows may
  // stay visible behind it.
  EXPECT_EQ(RowsShown(), 1);
  EXPECT_EQ(Screen().rows[0].name->plainText(), "Ada");
  EXPECT_EQ(Screen().rows[0].score->plainText(), "12");
  EXPECT_TRUE(Screen().rows[0].highlight->gameObject().activeSelf());
  EXPECT_EQ(Status(), "");

  // Back to Global asks the board again.
  ASSERT_TRUE(brinewick::Press(engine(), "LeaderboardGlobalTab"));
  // Local left the status empty, so the rank line seen on the previous visit to Global cannot
  // satisfy this wait.
  ASSERT_TRUE(FramesUntil([&] { return Status().starts_with("Your rank"); })) << Status();
  EXPECT_EQ(RowsShown(), 10);
}

TEST_F(LeaderboardTabsTest, WithoutAReachableBoardItShowsLocalAndSaysSo) {
  const std::string deadUrl = "http://127.0.0.1:" + std::to_string(testing_support::UnusedLoopbackPort(SOCK_STREAM));
  // Each way of being without a board gets its own launch, with the setting changed before it.
  for (const std::string& url : {std::string(), deadUrl}) {
    SCOPED_TRACE(url.empty() ? "no board.url" : "nothing listening");
    eng::Settings::Global().SetCommandLine("board.url", url);
    eng::Settings::Global().SetCommandLine("player.name", "Ada");
    LaunchIntoGame();
    Seconds(1);
    sp().SetBestScore(12);
    Frames(4);
    Open();
    // No tab is pressed before this wait: the screen opens, fails to get the board and moves to
    // Local by itself.
    ASSERT_TRUE(FramesUntil([&] { return Status() == LeaderboardScreen::kUnreachableText; })) << Status();
    EXPECT_EQ(Screen().tab(), LeaderboardScreen::Tab::Local);
    EXPECT_EQ(RowsShown(), 1);
    EXPECT_EQ(Screen().rows[0].name->plainText(), "Ada");
    // Global asked again while the board is away: back to Local with the same line.
    ASSERT_TRUE(brinewick::Press(engine(), "LeaderboardGlobalTab"));
    ASSERT_TRUE(FramesUntil([&] { return Status() == LeaderboardScreen::kUnreachableText; })) << Status();
    EXPECT_EQ(Screen().tab(), LeaderboardScreen::Tab::Local);
    // Ends this game so that the next round launches a new one with the other URL.
    session.reset();
  }
}

// The Daily tab reads today's board, not the global one; offline it says so and stays.
TEST_F(LeaderboardTabsTest, DailyShowsTodaysBoardAndThePlayersRankThereOrWhyNot) {
  const std::string today = replay::DailyBoardName(DailyChallenge::Today());
  board::ServiceOptions options;
  options.boards = {"score", today};  // the day's board named, so the service keeps it
  BoardStack stack(1, options);
  eng::Settings::Global().SetCommandLine("board.url", "http://127.0.0.1:" + std::to_string(stack.port()));
  eng::Settings::Global().SetCommandLine("player.name", "Ada");
  LaunchIntoGame();
  Seconds(1);
  const std::string me = svc::Platform::Current().board->PlayerId();
  board::Redis redis(stack.endpoint());
  // Entries 0 and 1 go to the day's board with 90 and 80, the second being the player's. Entry 2
  // goes to the global board with 70. The two boards share no entry, so rows from the wrong one
  // show up at once.
  for (int i = 0; i < 3; ++i) {
    board::Verdict v;
    v.board = i < 2 ? today : "score";  // the global board has its own
    v.id = std::to_string(2000 + i) + "-0";
    v.player = i == 1 ? me : std::string(63, 'd') + "0123456789abcdef"[i];
    v.name = i == 1 ? "Ada" : "Diver " + std::to_string(i);
    v.verified = true;
    v.score = 90 - i * 10;
    v.unixMs = 1798000000000 + i;
    ASSERT_TRUE(board::ApplyVerdict(redis, v));
  }
  Open();
  // Pressed without waiting for Global's answer. The line awaited below, rank 2 with best 80, can
  // come only from the day's board.
  ASSERT_TRUE(brinewick::Press(engine(), "LeaderboardDailyTab"));
  Frames(1);
  EXPECT_EQ(Screen().tab(), LeaderboardScreen::Tab::Daily);
  ASSERT_TRUE(FramesUntil([&] { return Status().starts_with("Your rank"); })) << Status();
  EXPECT_EQ(Status(), "Your rank: 2   best 80");
  EXPECT_EQ(RowsShown(), 2);
  EXPECT_EQ(Screen().rows[0].name->plainText(), "Diver 0");
  // The player is second of two, so the highlight belongs on index 1.
  EXPECT_TRUE(Screen().rows[1].highlight->gameObject().activeSelf());
  // Global again: the global board's one entry, not the day's.
  ASSERT_TRUE(brinewick::Press(engine(), "LeaderboardGlobalTab"));
  // Both the player's entry and Diver 0's are on the day's board, so Global has one row and no
  // rank for the player.
  ASSERT_TRUE(FramesUntil([&] { return Status() == "No verified run of yours yet"; })) << Status();
  EXPECT_EQ(RowsShown(), 1);
  EXPECT_EQ(Screen().rows[0].name->plainText(), "Diver 2");

  // The running game is ended before the URL changes, and the next launch starts with a port where
  // nothing listens.
  session.reset();
  eng::Settings::Global().SetCommandLine(
      "board.url", "http://127.0.0.1:" + std::to_string(testing_support::UnusedLoopbackPort(SOCK_STREAM)));
  LaunchIntoGame();
  Seconds(1);
  Open();
  ASSERT_TRUE(brinewick::Press(engine(), "LeaderboardDailyTab"));
  ASSERT_TRUE(FramesUntil([&] { return Status() == LeaderboardScreen::kDailyUnreachableText; })) << Status();
  // Global falls back to Local when the board is away; Daily keeps its tab and shows no rows.
  EXPECT_EQ(Screen().tab(), LeaderboardScreen::Tab::Daily);
  EXPECT_EQ(RowsShown(), 0);
}

// What the day's board says of its entries' characters and of yesterday's winner shows,
// names as plain text (the service's daily answers from a loopback stand-in).
TEST_F(LeaderboardTabsTest, DailyNamesEachRunsCharacterAndYesterdaysWinner) {
  // Both dates come from the game's own idea of today, so the canned answers below match the day
  // the client asks about.
  const std::string day = DailyChallenge::Today(), yesterday = replay::DayBefore(day);
  const std::string board = replay::DailyBoardName(day);
  test::LoopbackHttpServer service;
  // The reply for any path not given its own below, which leaves the day and its top list as the
  // only things this service knows.
  service.SetReply(404, R"({"error":"no such page"})");
  service.SetReplyFor("/v1/daily", 200,
                      R"({"day":")" + day + R"(","board":")" + board + R"(","seed":"00c0ffee5eed1234","opens":0,)"
                      R"("closes":4102444800000,"grace_ms":600000,"now":0,"open":true,"yesterday":{"day":")" +
                          yesterday + R"(","open":false,"winner":{"player":")" + std::string(64, 'e') +
                          R"(","name":"<b>Otto</b>","score":77,"character":1}}})");
  service.SetReplyFor("/v1/boards/" + board + "/top", 200,
                      R"({"board":")" + board + R"(","entries":[{"rank":1,"name":"Mira","score":30,"character":4},)"
                      R"({"rank":2,"name":"Ada","score":20,"character":0}]})");
  eng::Settings::Global().SetCommandLine("board.url", service.Url(""));
  LaunchIntoGame();
  Seconds(1);
  // The yesterday line is checked below without a wait of its own, so the day's information has to
  // be in before the screen opens.
  ASSERT_TRUE(FramesUntil([&] { return engine().System<DailyChallenge>().TodayInfo().has_value(); }));
  Open();
  ASSERT_TRUE(brinewick::Press(engine(), "LeaderboardDailyTab"));
  ASSERT_TRUE(FramesUntil([&] { return RowsShown() == 2; }));
  const StatePersister& persister = sp();
  // The character number in an entry is an index into chars: 4 for Mira and 0 for Ada. Zero is a
  // real character here, not a missing one.
  EXPECT_EQ(Screen().rows[0].character->plainText(), persister.chars[4].name);
  EXPECT_EQ(Screen().rows[1].character->plainText(), persister.chars[0].name);
  EXPECT_EQ(Status(), "No verified run of yours today yet");
  // The winner's character 1 becomes its name, and the tags in the player's name stay as literal
  // characters.
  EXPECT_EQ(Screen().yesterdayText->plainText(), "Yesterday's winner: <b>Otto</b>  77  " + persister.chars[1].name);
  // The other tabs have no yesterday line.
  ASSERT_TRUE(brinewick::Press(engine(), "LeaderboardLocalTab"));
  Frames(1);
  // The object itself must be inactive; its text is not looked at.
  EXPECT_FALSE(Screen().yesterdayText->gameObject().activeSelf());
}

}  // namespace
