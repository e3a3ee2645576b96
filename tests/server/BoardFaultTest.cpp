// Faults of the moving parts: a worker killed in the middle of a verification, Redis
// restarted with its append-only file, a run that kills workers, a service restarted while
// runs arrive. Workers and services here are real brinewick-board processes where it matters.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "BoardStore.h"
#include "server/BoardStack.h"
#include "server/BoardTestPlayer.h"
#include "network/HttpBoardClient.h"
#include "services/EncryptedPrefsStore.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace {

using board_test::BoardStack;
using board_test::kBuild;
using board_test::TestPlayer;
using testing_support::ChildProcess;

std::vector<std::string> WorkerArgs(BoardStack& stack, const std::string& consumer) {
  return {BOARD_EXE, "--worker", "--redis", "127.0.0.1:" + std::to_string(stack.redis().port()), "--consumer",
          consumer, "--build", kBuild, "--verifier", "tally", "--claim-idle-ms", "300"};
}

long long PendingCount(board::Redis& redis) {
  board::Reply r = redis.Command({"XPENDING", board::kStreamKey, board::kGroup});
  return r.elements.empty() ? -1 : r.elements[0].integer;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(BoardFaults, AKilledWorkersSubmissionsAreTakenOverAndCountedOnce) {
  BoardStack stack(0);
  testing_support::TempFolder logs("board-worker");
  TestPlayer slow, quick1, quick2;
  auto slowRun = board::HonestTally(kBuild, 8);
  slowRun.workMs = 1500;  // the worker dies inside this verification
  std::vector<std::pair<TestPlayer*, std::vector<std::uint8_t>>> runs = {
      {&slow, board::EncodeTally(slowRun)},
      {&quick1, board::EncodeTally(board::HonestTally(kBuild, 5))},
      {&quick2, board::EncodeTally(board::HonestTally(kBuild, 6))}};
  std::vector<std::string> ids;
  for (auto& [who, bytes] : runs) {
    auto [status, reply] = stack.Post(who->Body("score", "P", bytes).dump());
    ASSERT_EQ(status, 202);
    ids.push_back(reply["submission"]);
  }
  // Started once the runs wait, it takes all three in one read and dies on the first.
  ChildProcess doomed(WorkerArgs(stack, "doomed"), (logs.path() / "doomed.log").string());
  board::Redis redis(stack.endpoint());
  for (int i = 0; i < 500 && PendingCount(redis) != 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(PendingCount(redis), 3) << "the worker never took the runs";
  doomed.Kill();
  EXPECT_EQ(stack.Get("/v1/boards/score/top").second["entries"].size(), 0u);

  stack.AddWorker("rescuer", 300);
  const std::vector<int> scores = {8, 5, 6};
  for (size_t i = 0; i < ids.size(); ++i) {
    auto [status, verdict] = stack.Verdict("score", ids[i]);
    EXPECT_EQ(verdict["state"], "verified") << i;
    EXPECT_EQ(verdict["score"], scores[i]) << i;
  }
  // A worker acknowledges an entry just after it writes the verdict.
  for (int i = 0; i < 300 && PendingCount(redis) != 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(PendingCount(redis), 0);
  EXPECT_EQ(stack.Get("/v1/boards/score/top").second["entries"].size(), 3u);
  auto stats = board::Stats(redis, "score");
  ASSERT_EQ(stats.size(), 1u);
  EXPECT_EQ(stats[0].second, 3);
}

TEST(BoardFaults, RedisRestartedWithItsAppendOnlyFileKeepsBoardsAndQueue) {
  BoardStack stack(0, {}, /*appendOnly=*/true);
  testing_support::TempFolder logs("board-worker");
  std::vector<TestPlayer> players(4);
  auto submit = [&](size_t i) {
    auto [status, reply] =
        stack.Post(players[i].Body("score", "P" + std::to_string(i), board::EncodeTally(board::HonestTally(kBuild, 10 + i))).dump());
    EXPECT_EQ(status, 202);
    return reply.value("submission", "");
  };
  {
    ChildProcess first(WorkerArgs(stack, "first"), (logs.path() / "first.log").string());
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(stack.Verdict("score", submit(i)).second["state"], "verified");
  }
  // Two runs wait in the stream with no worker while Redis goes down and comes back.
  const std::string waiting1 = submit(2), waiting2 = submit(3);
  stack.redis().Restart();
  ChildProcess second(WorkerArgs(stack, "second"), (logs.path() / "second.log").string());
  EXPECT_EQ(stack.Verdict("score", waiting1).second["state"], "verified");
  EXPECT_EQ(stack.Verdict("score", waiting2).second["state"], "verified");
  auto top = stack.Get("/v1/boards/score/top").second["entries"];
  ASSERT_EQ(top.size(), 4u);
  for (size_t rank = 0; rank < 4; ++rank) EXPECT_EQ(top[rank]["score"], 13 - rank);

  // A worker rides out a restart in the middle of its work.
  stack.redis().Restart();
  TestPlayer late;
  auto [status, reply] = stack.Post(late.Body("score", "Late", board::EncodeTally(board::HonestTally(kBuild, 30))).dump());
  ASSERT_EQ(status, 202);
  EXPECT_EQ(stack.Verdict("score", reply["submission"]).second["state"], "verified");
  // The worker says it is back right after the step that wrote that verdict, and only when
  // it saw Redis go (a blocked read may instead reconnect on its own): wait for the line.
  std::string log;
  for (int i = 0; i < 200; ++i) {
    log = ReadFile(logs.path() / "second.log");
    if (log.find("retrying") == std::string::npos || log.find("redis is back") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (log.find("retrying") != std::string::npos) {
    EXPECT_NE(log.find("redis is back"), std::string::npos) << log;
  }
}

}  // namespace

namespace {

TEST(BoardFaults, ARunThatKeepsKillingWorkersIsGivenUp) {
  BoardStack stack(0);
  board::Redis redis(stack.endpoint());
  TestPlayer p;
  board::EnsureGroup(redis);
  const std::string id = board::Enqueue(redis, "score", p.Id(), "P", board::EncodeTally(board::HonestTally(kBuild, 4)));
  // As if five workers had taken it and died.
  redis.Command({"XREADGROUP", "GROUP", board::kGroup, "ghost", "COUNT", "1", "STREAMS", board::kStreamKey, ">"});
  redis.Command({"XCLAIM", board::kStreamKey, board::kGroup, "ghost", "0", id, "RETRYCOUNT",
                 std::to_string(board::VerifyWorker::kMaxDeliveries)});
  stack.AddWorker("survivor", 100);
  auto [status, verdict] = stack.Verdict("score", id);
  EXPECT_EQ(status, 422);
  EXPECT_EQ(verdict["reason"], "unverifiable");
  for (int i = 0; i < 300 && PendingCount(redis) != 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(PendingCount(redis), 0);
  EXPECT_EQ(stack.Get("/v1/boards/score/top").second["entries"].size(), 0u);
}

}  // namespace

namespace {

TEST(BoardFaults, AServiceRestartedWhileRunsArriveLosesNoneAndCountsNoneTwice) {
  BoardStack stack(1);
  testing_support::TempFolder logs("board-service");
  const int port = testing_support::UnusedLoopbackPort(SOCK_STREAM);
  const std::vector<std::string> args = {BOARD_EXE, "--redis", "127.0.0.1:" + std::to_string(stack.redis().port()),
                                         "--listen", "127.0.0.1:" + std::to_string(port), "--build", kBuild,
                                         "--verifier", "tally"};
  auto service = std::make_unique<ChildProcess>(args, (logs.path() / "service.log").string());
  svc::EncryptedPrefsStore prefs(logs.path());
  svc::BoardClientOptions o;
  o.url = "http://127.0.0.1:" + std::to_string(port);
  o.queueFolder = logs.path() / "queue";
  o.firstRetrySeconds = 0.2;
  o.maxRetrySeconds = 0.4;
  svc::HttpBoardClient client(o, svc::PlayerIdentity::LoadOrCreate(prefs));
  constexpr int kRuns = 12;
  for (int i = 1; i <= kRuns; ++i) ASSERT_TRUE(client.Submit("score", "Phoenix", board::EncodeTally(board::HonestTally(kBuild, i))));
  double now = 0;
  bool restarted = false;
  for (int frame = 0; frame < 60 * 60 && client.SentCount() < kRuns; ++frame, now += 1.0 / 60) {
    client.Poll(now);
    if (!restarted && client.SentCount() >= kRuns / 2) {
      service->Stop();  // the service goes down with runs still to come
      service = std::make_unique<ChildProcess>(args, (logs.path() / "service.log").string());
      restarted = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(restarted);
  EXPECT_EQ(client.SentCount(), kRuns);
  EXPECT_EQ(client.RefusedCount(), 0);
  board::Redis redis(stack.endpoint());
  long long verified = 0;
  for (int i = 0; i < 500 && verified < kRuns; ++i) {
    verified = 0;
    for (const auto& [field, n] : board::Stats(redis, "score")) verified += field == "verified" ? n : 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(verified, kRuns);
  EXPECT_EQ(board::Best(redis, "score", client.PlayerId())->score, kRuns);
}

}  // namespace
