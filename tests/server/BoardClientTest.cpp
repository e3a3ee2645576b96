// The game's board client against the real board service on loopback.
#include "network/HttpBoardClient.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "services/EncryptedPrefsStore.h"
#include "server/BoardStack.h"
#include "support/LoopbackHttpServer.h"
#include "support/LoopbackPorts.h"
#include "support/TempFolder.h"

namespace {

using board_test::BoardStack;
using board_test::kBuild;
namespace fs = std::filesystem;

// One launch of the game: saved preferences, the board client and a session clock starting at 0.
// Building a second one on the same folder acts as a restart, because the identity and the queue
// both come from that folder.
struct Game {
  explicit Game(const fs::path& dataDir, std::string url) : prefs(dataDir) {
    svc::BoardClientOptions o;
    o.url = std::move(url);
    o.queueFolder = dataDir / svc::BoardClientOptions::kFolderName;
    o.firstRetrySeconds = 1;
    o.maxRetrySeconds = 4;
    client = std::make_unique<svc::HttpBoardClient>(o, svc::PlayerIdentity::LoadOrCreate(prefs));
  }
  // Frames of 1/60 s until `done` or `frames` pass; session time goes on as in the game.
  template <class Done>
  bool Frames(int frames, Done done) {
    for (int i = 0; i < frames; ++i) {
      // Poll comes before `done`, and `now` moves only afterwards, so `done` sees the client and
      // the clock at the same frame.
      client->Poll(now);
      if (done()) return true;
      now += 1.0 / 60;
      // Real time for the network to answer. A frame is about 16.7 ms of session time but only 2
      // ms or a little more of real time, so waits of several seconds pass about eight times
      // faster at best.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  // Declared before the client, so it is built first and destroyed last; the constructor reads the
  // identity from it.
  svc::EncryptedPrefsStore prefs;
  std::unique_ptr<svc::HttpBoardClient> client;
  double now = 0;
};

size_t FilesIn(const fs::path& folder, const std::string& extension) {
  size_t n = 0;
  // The comparison adds 0 or 1. The folder must exist, since directory_iterator throws on a
  // missing one.
  for (const auto& e : fs::directory_iterator(folder)) n += e.path().extension() == extension;
  return n;
}

using board_test::Honest;

TEST(BoardClient, SendsQueuedRunsThatTheBoardVerifies) {
  BoardStack stack;
  testing_support::TempFolder data("board-client");
  Game game(data.path(), "http://127.0.0.1:" + std::to_string(stack.port()));
  ASSERT_TRUE(game.client->Submit("score", "Mira", Honest(4)));
  ASSERT_TRUE(game.client->Submit("score", "Mira", Honest(9)));
  // An empty name, one with a line break and one ending in the first byte of an unfinished UTF-8
  // character are turned down by Submit itself, so the queue below holds just the two good runs.
  for (const char* unusable : {"", "line\nbreak", "\xC3"}) EXPECT_FALSE(game.client->Submit("score", unusable, Honest(1)));
  EXPECT_EQ(FilesIn(data.path() / "board-queue", ".json"), 2u);
  ASSERT_TRUE(game.Frames(600, [&] { return game.client->SentCount() == 2; }));
  EXPECT_EQ(FilesIn(data.path() / "board-queue", ".json"), 0u);
  const std::string me = game.client->PlayerId();
  // Sent means the board took the run, not that it has verified it. The loop waits for 9 in
  // particular, because the run of 4 may be verified first and show as the best for a moment.
  for (int i = 0; i < 500 && stack.Get("/v1/boards/score/players/" + me).second.value("score", 0) != 9; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  auto [status, best] = stack.Get("/v1/boards/score/players/" + me);
  EXPECT_EQ(status, 200);
  EXPECT_EQ(best["score"], 9);
  EXPECT_EQ(best["name"], "Mira");
}

TEST(BoardClient, KeepsTheQueueWhileOfflineAndAcrossARestart) {
  testing_support::TempFolder data("board-client");
  // No one listens on this port, so attempts fail and the back-off can be watched.
  const int deadPort = testing_support::UnusedLoopbackPort(SOCK_STREAM);
  {
    // The inner scope ends the first launch before the second opens the same folder.
    Game offline(data.path(), "http://127.0.0.1:" + std::to_string(deadPort));
    ASSERT_TRUE(offline.client->Submit("score", "Otto", Honest(3)));
    ASSERT_TRUE(offline.client->Submit("coins", "Otto", Honest(5)));
    // Attempts back off: 1 s, then 2 s, then 4 s (the cap) after each failure.
    std::vector<double> waits;
    double lastNext = 0;
    // 720 frames are 12 seconds of session time. The fourth wait is set after about 1 + 2 + 4 = 7
    // seconds, which leaves room for the time the failing connections take.
    offline.Frames(60 * 12, [&] {
      // A new wait is recorded once, when no request is running and the next attempt has moved;
      // without the comparison each idle frame would add the same wait again.
      if (!offline.client->Sending() && offline.client->NextAttemptAt() != lastNext) {
        waits.push_back(offline.client->NextAttemptAt() - offline.now);
        lastNext = offline.client->NextAttemptAt();
      }
      return waits.size() >= 4;
    });
    ASSERT_GE(waits.size(), 4u);
    // The tolerance of 0.05 s is three frames of 1/60 s.
    EXPECT_NEAR(waits[0], 1, 0.05);
    EXPECT_NEAR(waits[1], 2, 0.05);
    EXPECT_NEAR(waits[2], 4, 0.05);
    EXPECT_NEAR(waits[3], 4, 0.05);
    EXPECT_EQ(offline.client->QueuedCount(), 2u);
  }
  // The game quits; next launch, the board is there.
  BoardStack stack;
  Game online(data.path(), "http://127.0.0.1:" + std::to_string(stack.port()));
  EXPECT_EQ(online.client->QueuedCount(), 2u);
  ASSERT_TRUE(online.Frames(600, [&] { return online.client->SentCount() == 2; }));
  for (const char* boardName : {"score", "coins"}) {
    nlohmann::json top;
    // The assignment inside the condition keeps the last reply, so the checks after the loop look
    // at what ended it.
    for (int i = 0; i < 500 && (top = stack.Get(std::string("/v1/boards/") + boardName + "/top").second)["entries"].empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(top["entries"].size(), 1u) << boardName;
    // The player id survives the restart; a fresh identity would not match the runs queued
    // offline.
    EXPECT_EQ(top["entries"][0]["player"], online.client->PlayerId());
  }
}

TEST(BoardClient, ARefusedRunIsKeptAsideAndTheNextOneStillGoes) {
  BoardStack stack;
  testing_support::TempFolder data("board-client");
  Game game(data.path(), "http://127.0.0.1:" + std::to_string(stack.port()));
  // Captures from here on, so it has to exist before the frames in which the refusal is logged.
  eng::LogCapture log;
  // The client accepts a board name it cannot judge; only the service's 404 shows that the board
  // does not exist.
  ASSERT_TRUE(game.client->Submit("no-such-board", "Ines", Honest(2)));
  ASSERT_TRUE(game.client->Submit("score", "Ines", Honest(2)));
  // Waits on the sum because each run may end either way; the separate counts then show that one
  // was refused and the other sent.
  ASSERT_TRUE(game.Frames(600, [&] { return game.client->SentCount() + game.client->RefusedCount() == 2; }));
  EXPECT_EQ(game.client->RefusedCount(), 1);
  EXPECT_EQ(game.client->SentCount(), 1);
  EXPECT_EQ(FilesIn(data.path() / "board-queue", ".refused"), 1u);
  bool logged = false;
  for (const auto& line : log.Lines()) logged |= line.text.find("run refused (404 no board named no-such-board)") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST(BoardClient, AFrameNeverWaitsForASilentServer) {
  test::LoopbackHttpServer silent;
  silent.SetSilent(true);
  testing_support::TempFolder data("board-client");
  Game game(data.path(), silent.Url(""));
  ASSERT_TRUE(game.client->Submit("score", "Mira", Honest(1)));
  // Each Poll returns while the request hangs; the run stays queued.
  game.Frames(30, [] { return false; });
  // Still sending after 30 polls means the request was open all along, so the frames went by
  // without its answer.
  EXPECT_TRUE(game.client->Sending());
  EXPECT_EQ(game.client->QueuedCount(), 1u);
  EXPECT_EQ(game.client->SentCount(), 0);
}

}  // namespace
