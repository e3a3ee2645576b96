// The real service and workers on a real Redis Cluster (3 masters, 3 replicas) and on a
// primary behind redis-sentinel, each with its primary killed mid-load: afterwards the
// board holds exactly the verified bests.
#include <gtest/gtest.h>
#include <httplib.h>

#include <map>
#include <set>

#include "BoardStore.h"
#include "TallyReplay.h"
#include "server/BoardStack.h"
#include "server/BoardTestPlayer.h"
#include "support/ChildProcess.h"
#include "support/RedisCluster.h"

namespace {

using board_test::kBuild;
using board_test::TestPlayer;
using testing_support::ChildProcess;

struct Board {
  std::unique_ptr<ChildProcess> service;
  std::vector<std::unique_ptr<ChildProcess>> workers;
  testing_support::TempFolder logs{"board-setups"};
  std::unique_ptr<httplib::Client> http;

  explicit Board(const std::vector<std::string>& redis) {
    const int port = testing_support::UnusedLoopbackPort(SOCK_STREAM);
    std::vector<std::string> common = {"--build", kBuild, "--verifier", "tally"};
    common.insert(common.end(), redis.begin(), redis.end());
    std::vector<std::string> args = {BOARD_EXE, "--listen", "127.0.0.1:" + std::to_string(port), "--rate-player", "0",
                                     "--rate-address", "0", "--stream-shards", "6"};
    args.insert(args.end(), common.begin(), common.end());
    service = std::make_unique<ChildProcess>(args, (logs.path() / "service.log").string());
    for (int i = 0; i < 2; ++i) {
      std::vector<std::string> w = {BOARD_EXE, "--worker", "--jobs", "2", "--consumer", "w" + std::to_string(i),
                                    "--claim-idle-ms", "500"};
      w.insert(w.end(), common.begin(), common.end());
      workers.push_back(std::make_unique<ChildProcess>(w, (logs.path() / "worker.log").string()));
    }
    http = std::make_unique<httplib::Client>("127.0.0.1", port);
    http->set_read_timeout(5, 0);
    for (int i = 0; i < 500; ++i) {
      auto r = http->Get("/healthz");
      if (r && r->status == 200) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ADD_FAILURE() << "the service never became ready";
  }

  // Sent until the service takes it: a retry of the same body is the same submission.
  std::string Submit(const std::string& body) {
    for (int i = 0; i < 300; ++i) {
      auto r = http->Post("/v1/runs", body, "application/json");
      if (r && (r->status == 202 || r->status == 200)) return nlohmann::json::parse(r->body)["submission"];
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
  }
  // verified, rejected, or lost (a write the dead primary had not passed on).
  std::string Final(const std::string& id) {
    for (int i = 0; i < 1500; ++i) {
      auto r = http->Get("/v1/boards/score/submissions/" + id);
      if (r && r->status == 404) return "lost";
      if (r && (r->status == 200 || r->status == 422)) {
        const std::string state = nlohmann::json::parse(r->body)["state"];
        if (state != "pending") return state;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return "pending";
  }
};

// Two runs each for 12 players, the primary killed after the first few; every run is
// sent again until it has a verdict (as the game's client does), then the top compared.
void SubmitThroughAFailover(Board& board, const std::function<void()>& kill) {
  std::vector<TestPlayer> players(12);
  std::map<std::string, std::int64_t> best;
  std::vector<std::pair<std::string, std::string>> sent;  // body, id
  for (size_t i = 0; i < players.size(); ++i) {
    if (i == 4) kill();
    for (std::int64_t score : {std::int64_t(3 + i), std::int64_t(20 + i)}) {
      const std::string body =
          players[i].Body("score", "P" + std::to_string(i), board::EncodeTally(board::HonestTally(kBuild, score))).dump();
      sent.emplace_back(body, board.Submit(body));
      ASSERT_FALSE(sent.back().second.empty()) << "player " << i << " never got through";
      best[players[i].Id()] = std::max(best[players[i].Id()], score);
    }
  }
  for (auto& [body, id] : sent) {
    std::string state = board.Final(id);
    for (int again = 0; state == "lost" && again < 5; ++again) state = board.Final(id = board.Submit(body));
    EXPECT_EQ(state, "verified") << id;
  }
  auto r = board.http->Get("/v1/boards/score/top?n=100");
  ASSERT_TRUE(r && r->status == 200);
  const auto top = nlohmann::json::parse(r->body)["entries"];
  ASSERT_EQ(top.size(), players.size()) << top.dump();
  std::set<std::string> ids;
  for (const auto& [body, id] : sent) ids.insert(id);
  EXPECT_EQ(ids.size(), sent.size()) << "two runs were given one submission";
  for (const auto& e : top) {
    EXPECT_EQ(e["score"], best[e["player"]]) << e.dump();
    EXPECT_EQ(std::string(e["name"]).rfind("P", 0), 0u) << e.dump();
  }
  EXPECT_EQ(nlohmann::json::parse(r->body)["players"], players.size());
  // The name index answers from the board's slot too: P1, P10, P11.
  auto found = board.http->Get("/v1/boards/score/players?name=p1");
  ASSERT_TRUE(found && found->status == 200);
  EXPECT_EQ(nlohmann::json::parse(found->body)["entries"].size(), 3u) << found->body;
}

// A day's keys share its board's slot: the seed every service agrees on, and verdicts
// written by the script with a day's keys (character, replay, the copy check) read back
// through the service.
void PlayTheDaily(Board& board, const board::RedisEndpoint& at) {
  auto asked = board.http->Get("/v1/daily");
  ASSERT_TRUE(asked && asked->status == 200) << (asked ? asked->body : "no answer");
  const nlohmann::json daily = nlohmann::json::parse(asked->body);
  const std::string day = daily["day"], name = daily["board"];
  auto again = board.http->Get(("/v1/daily/" + day).c_str());
  ASSERT_TRUE(again && again->status == 200);
  EXPECT_EQ(nlohmann::json::parse(again->body)["seed"], daily["seed"]);
  // A copy judged before its original: the original's verdict takes the copy's back.
  board::Redis redis(at);
  TestPlayer original, copier;
  const std::vector<std::uint32_t> taps = {20, 50, 80, 110, 140, 170, 200, 230};
  const std::int64_t now = daily["now"];
  ASSERT_TRUE(board::ApplyVerdict(redis, {name, "2-0", copier.Id(), "Copier", true, "", 50, now + 1000, 1, "run", taps},
                                  "fp-2"));
  ASSERT_TRUE(board::ApplyVerdict(redis, {name, "1-0", original.Id(), "First", true, "", 50, now, 2, "run", taps}, "fp-1"));
  auto copy = board.http->Get(("/v1/boards/" + name + "/submissions/2-0").c_str());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->status, 422);
  EXPECT_NE(copy->body.find("copied"), std::string::npos) << copy->body;
  auto top = board.http->Get(("/v1/boards/" + name + "/top").c_str());
  ASSERT_TRUE(top && top->status == 200);
  const nlohmann::json entries = nlohmann::json::parse(top->body)["entries"];
  ASSERT_EQ(entries.size(), 1u) << top->body;
  EXPECT_EQ(entries[0]["player"], original.Id());
  EXPECT_EQ(entries[0]["character"], 2);
  auto kept = board.http->Get(("/v1/boards/" + name + "/players/" + original.Id() + "/replay").c_str());
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->status, 403);  // the day is open
}

TEST(RedisSetups, ACluster) {
  testing_support::RedisCluster cluster;
  Board board({"--redis-cluster", cluster.Seeds()});
  SubmitThroughAFailover(board, [&] {
    for (size_t i = 0; i < 6; ++i)
      if (cluster.IsMaster(i)) return cluster.Kill(i);
  });
  board::RedisEndpoint at;
  at.mode = board::RedisEndpoint::Mode::Cluster;
  for (size_t i = 0; i < 6; ++i) at.seeds.push_back({"127.0.0.1", cluster.port(i)});
  PlayTheDaily(board, at);
}

TEST(RedisSetups, APrimaryBehindSentinels) {
  testing_support::RedisSentinels sentinels;
  ASSERT_EQ(sentinels.PrimaryPort(), sentinels.primaryPort());
  Board board({"--redis-sentinel", sentinels.Seeds(), "--sentinel-master", "brinewick"});
  SubmitThroughAFailover(board, [&] { sentinels.KillPrimary(); });
  EXPECT_EQ(sentinels.PrimaryPort(), sentinels.replicaPort());
}

TEST(RedisSetups, HealthIsReadyOnlyWhereWritesGo) {
  testing_support::RedisSentinels sentinels;
  board::RedisEndpoint replica;
  replica.port = sentinels.replicaPort();
  board::ServiceOptions options;
  options.redis = replica;
  board::TallyVerifier verifier(kBuild);
  board::BoardService service(options, verifier);
  const int port = service.Bind("127.0.0.1", 0);
  std::thread serving([&] { service.Serve(); });
  httplib::Client http("127.0.0.1", port);
  auto health = http.Get("/healthz");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 503);  // a replica answers PING, but takes no write
  EXPECT_NE(health->body.find("READONLY"), std::string::npos) << health->body;
  EXPECT_EQ(http.Get("/livez")->status, 200);
  service.Stop();
  serving.join();
}

}  // namespace
