// The real game, headless with the bot, against the real board on loopback: a new best
// is signed, queued, sent, verified by a worker replaying it, and ranked.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "BoardStore.h"
#include "DailyReplays.h"
#include "DailyStore.h"
#include "GameVerifier.h"
#include "Redis.h"
#include "game/replay/ReplayFiles.h"
#include "replay/Daily.h"
#include "replay/ReplayFormat.h"
#include "server/BoardStack.h"
#include "support/LoopbackPorts.h"
#include "support/RunBrinewick.h"
#include "support/TempFolder.h"

namespace {

using board_test::BoardStack;
namespace fs = std::filesystem;

// With the error code overload a missing folder gives an empty range instead of an exception, so a
// game that never queued anything counts as 0.
size_t QueuedRuns(const fs::path& data) {
  size_t n = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(data / "board-queue", ec)) n += entry.path().extension() == ".json";
  return n;
}

// A replay that cannot be loaded fails the test and gives -1, which cannot be mistaken for a real
// best.
int BestReplayScore(const fs::path& data) {
  std::string error;
  auto best = replay::LoadReplay(replay::BestReplayPath(data), error);
  EXPECT_TRUE(best) << error;
  return best ? best->score : -1;
}

// With --log dev: the info lines read here are written in every build.
std::string Launch(const fs::path& data, const std::string& url, const std::string& what) {
  auto [rc, out] = testing_support::RunBrinewick(what + " --log dev --data-dir " + data.string() + " --set board.url=" + url +
                                                 " --set player.name=Mira --set board.timeout-ms=3000");
  EXPECT_EQ(rc, 0) << out;
  return out;
}

// The board's top once it holds `score` (or after a minute).
nlohmann::json TopOnceItHolds(BoardStack& stack, int score) {
  nlohmann::json top;
  // 6000 rounds with 10 ms between them make the minute. On a timeout the last reply is returned
  // as it is, and the caller's checks print it.
  for (int i = 0; i < 6000; ++i) {
    top = stack.Get("/v1/boards/score/top?n=10").second;
    if (!top["entries"].empty() && top["entries"][0]["score"] == score) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return top;
}

// Where there is no NTP (the browser), the board's /v1/time is the trusted time: a device
// clock two hours ahead is corrected by it; a board that does not answer leaves the
// device clock, as no NTP server does.
TEST(GameSubmits, TheBoardsClockOverHttpIsTheTrustedTime) {
  BoardStack stack(0);
  const int dead = testing_support::UnusedLoopbackPort(SOCK_STREAM);
  for (int port : {stack.port(), dead}) {
    testing_support::TempFolder data("board-time");
    auto [rc, out] = testing_support::RunBrinewick(
        "--headless --seconds 1 --seed 3 --trace - --data-dir " + data.path().string() +
        " --set clock.offset-seconds=7200 --set time.ntp-servers=http://127.0.0.1:" + std::to_string(port) +
        "/v1/time", false);
    ASSERT_EQ(rc, 0) << out;
    const size_t at = out.find(" time-ready delta=");
    ASSERT_NE(at, std::string::npos) << out;
    const int delta = std::stoi(out.substr(at + 18));
    if (port == dead) {
      EXPECT_EQ(delta, 0) << out;
      EXPECT_NE(out.find("source=device", at), std::string::npos) << out;
    } else {
      EXPECT_NEAR(delta, -7200, 1) << out;
    }
  }
}

TEST(GameSubmits, ABotsNewBestIsVerifiedAndRanked) {
  BoardStack stack(2, {}, false, std::make_unique<board::GameVerifier>());
  testing_support::TempFolder data("game-submits");
  const std::string out =
      Launch(data.path(), "http://127.0.0.1:" + std::to_string(stack.port()), "--headless --bot --runs 3 --seed 4");
  EXPECT_NE(out.find("board: queued a new best of"), std::string::npos) << out;
  EXPECT_EQ(QueuedRuns(data.path()), 0u) << out;
  const int best = BestReplayScore(data.path());
  ASSERT_GT(best, 0);
  const nlohmann::json top = TopOnceItHolds(stack, best);
  ASSERT_EQ(top["entries"].size(), 1u) << top.dump();
  EXPECT_EQ(top["entries"][0]["score"], best);
  EXPECT_EQ(top["entries"][0]["name"], "Mira");
  // The run names who played it: the key it was credited to.
  std::string error;
  const auto kept = replay::LoadReplay(replay::BestReplayPath(data.path()), error);
  ASSERT_TRUE(kept) << error;
  EXPECT_EQ(kept->player, top["entries"][0]["player"]);
  // Every run sent was a new best, and every one reproduced.
  board::Redis redis(stack.endpoint());
  const board::Reply stats = redis.Command({"HGETALL", board::StatsKey("score")});
  ASSERT_FALSE(stats.elements.empty());
  for (size_t i = 0; i + 1 < stats.elements.size(); i += 2)
    EXPECT_EQ(stats.elements[i].str, "verified") << stats.elements[i].str << " " << stats.elements[i + 1].str;
}

// The day's run, end to end: the game takes the board's seed, its best of the day goes to
// the day's board, a worker reproduces it, and it ranks there with its character.
TEST(GameSubmits, ADailyRunLandsOnTheDaysBoardOnly) {
  BoardStack stack(2, {}, false, std::make_unique<board::GameVerifier>());
  testing_support::TempFolder data("game-submits-daily");
  const std::string day = replay::DayOf(std::time(nullptr));
  // The bot plays every run of a day alike, and a run of no coin is nobody's best: the day
  // gets a seed on which the bot scores, as if the service had drawn it.
  std::uint64_t seed = 1;
  for (;; ++seed) {
    const replay::DecodeResult run = replay::DecodeReplay(board_test::BotDailyRun(day, &seed, std::string(64, 'a'), 0));
    ASSERT_TRUE(run.replay) << run.error;
    if (run.replay->score > 0) break;
  }
  board::Redis(stack.endpoint()).Command({"SET", board::SeedKey(day), board::SeedHex(seed)});
  const std::string out =
      Launch(data.path(), "http://127.0.0.1:" + std::to_string(stack.port()), "--headless --bot --runs 2 --seed 4 --daily");
  std::string error;
  const auto kept = replay::LoadReplay(replay::DayBestPath(data.path(), day), error);
  ASSERT_TRUE(kept) << error << "\n" << out;
  EXPECT_EQ(kept->day, day);
  nlohmann::json top;
  for (int i = 0; i < 6000; ++i) {
    top = stack.Get("/v1/boards/" + replay::DailyBoardName(day) + "/top?n=10").second;
    if (!top["entries"].empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(top["entries"].size(), 1u) << top.dump() << "\n" << out;
  EXPECT_GT(kept->score, 0);
  EXPECT_EQ(kept->daySeed, seed);
  EXPECT_EQ(top["entries"][0]["score"], kept->score);
  EXPECT_EQ(top["entries"][0]["character"], kept->game.charIndex);
  EXPECT_EQ(top["entries"][0]["player"], kept->player);
  EXPECT_TRUE(stack.Get("/v1/boards/score/top?n=10").second["entries"].empty()) << "a day's run is no endless run";
}

TEST(GameSubmits, ANewBestQueuedWhileTheBoardIsDownGoesOutAtTheNextLaunch) {
  testing_support::TempFolder data("game-submits");
  // Nothing listens on this port, so the send fails and the run has to stay on disk.
  const int deadPort = testing_support::UnusedLoopbackPort(SOCK_STREAM);
  const std::string offline =
      Launch(data.path(), "http://127.0.0.1:" + std::to_string(deadPort), "--headless --bot --runs 1 --seed 9");
  EXPECT_NE(offline.find("runs stay queued for the next launch"), std::string::npos) << offline;
  ASSERT_EQ(QueuedRuns(data.path()), 1u) << offline;
  const int best = BestReplayScore(data.path());

  // The board starts only now, with an empty store, so whatever it ranks was sent after the first
  // launch ended.
  BoardStack stack(1, {}, false, std::make_unique<board::GameVerifier>());
  // This launch has no bot and lasts 30 frames; the best that appears on the board is the one left
  // in the queue.
  Launch(data.path(), "http://127.0.0.1:" + std::to_string(stack.port()), "--headless --frames 30");
  EXPECT_EQ(QueuedRuns(data.path()), 0u);
  const nlohmann::json top = TopOnceItHolds(stack, best);
  ASSERT_EQ(top["entries"].size(), 1u) << top.dump();
  EXPECT_EQ(top["entries"][0]["score"], best);
}

}  // namespace
