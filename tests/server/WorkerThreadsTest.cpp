// A worker process with several verification threads (--jobs): each thread is a consumer
// of its own and takes a run of its own, and a process killed with runs in every thread
// loses none of them.
#include <gtest/gtest.h>

#include <map>

#include "BoardStore.h"
#include "server/BoardStack.h"
#include "server/BoardTestPlayer.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace {

using board_test::BoardStack;
using board_test::kBuild;
using board_test::TestPlayer;

// XPENDING's summary: each consumer holding entries, with how many.
std::map<std::string, long long> PendingByConsumer(board::Redis& redis) {
  std::map<std::string, long long> out;
  board::Reply r = redis.Command({"XPENDING", board::kStreamKey, board::kGroup});
  if (r.elements.size() == 4)
    for (const board::Reply& c : r.elements[3].elements)
      if (c.elements.size() == 2) out[c.elements[0].str] = std::atoll(c.elements[1].str.c_str());
  return out;
}

long long Pending(board::Redis& redis) {
  long long n = 0;
  for (const auto& [consumer, count] : PendingByConsumer(redis)) n += count;
  return n;
}

TEST(WorkerThreads, EachThreadTakesARunOfItsOwnAndAKilledProcessLosesNone) {
  BoardStack stack(0);
  testing_support::TempFolder logs("board-jobs");
  testing_support::ChildProcess worker(
      {BOARD_EXE, "--worker", "--redis", "127.0.0.1:" + std::to_string(stack.redis().port()), "--consumer", "multi",
       "--jobs", "3", "--build", kBuild, "--verifier", "tally"},
      (logs.path() / "multi.log").string());
  board::Redis redis(stack.endpoint());
  // Its threads' reads wait on the stream: three clients blocked.
  int blocked = 0;
  for (int i = 0; i < 500 && blocked < 3; ++i) {
    const std::string clients = redis.Command({"CLIENT", "LIST"}).str;
    blocked = 0;
    for (size_t at = clients.find("flags=b "); at != std::string::npos; at = clients.find("flags=b ", at + 1)) ++blocked;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(blocked, 3);

  // One at a time, each taken before the next comes: a busy thread reads nothing, so each
  // slow run lands on a thread still waiting.
  std::vector<TestPlayer> players(3);
  std::vector<std::string> ids;
  for (size_t i = 0; i < players.size(); ++i) {
    auto run = board::HonestTally(kBuild, std::int64_t(4 + i));
    run.workMs = 1000;  // the process is killed inside these
    auto [status, reply] = stack.Post(players[i].Body("score", "P", board::EncodeTally(run)).dump());
    ASSERT_EQ(status, 202);
    ids.push_back(reply["submission"]);
    for (int k = 0; k < 500 && Pending(redis) != static_cast<long long>(i + 1); ++k)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(PendingByConsumer(redis), (std::map<std::string, long long>{{"multi-1", 1}, {"multi-2", 1}, {"multi-3", 1}}));
  worker.Kill();

  stack.AddWorker("rescuer", 300);
  for (size_t i = 0; i < ids.size(); ++i) {
    auto [status, verdict] = stack.Verdict("score", ids[i]);
    EXPECT_EQ(verdict["state"], "verified") << i;
    EXPECT_EQ(verdict["score"], 4 + int(i)) << i;
  }
  auto stats = board::Stats(redis, "score");
  ASSERT_EQ(stats.size(), 1u);
  EXPECT_EQ(stats[0].second, 3);
}

}  // namespace
