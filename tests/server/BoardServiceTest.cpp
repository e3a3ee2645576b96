/*
 * Drives the board's service over HTTP, and its store functions directly, against one Redis. A
 * posted run is answered 202 once accepted, judged later by a worker, and read back through the
 * submission and ranking routes. Tests that need a worker's verdict poll for it; stacks started
 * with BoardStack(0) have no worker, so verdicts there are written by the test itself with
 * ApplyVerdict. Stacks are built per test, so ranks and counters start from nothing.
 */
#include "BoardService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "BoardStore.h"
#include "engine/core/SafeFile.h"
#include "server/BoardStack.h"
#include "support/TempFolder.h"
#include "server/BoardTestPlayer.h"

namespace {

using board_test::BoardStack;
using board_test::kBuild;
using board_test::TestPlayer;

using board_test::Honest;

TEST(BoardService, AVerifiedRunIsRankedAndOnlyABetterOneRaisesIt) {
  BoardStack stack;
  TestPlayer mira, otto, ines;
  struct Step {
    TestPlayer* who;
    const char* name;
    std::int64_t score;
  };
  // Otto and Ines tie on 12: Otto got there first and stays above, and they share a rank.
  const std::vector<Step> steps = {{&mira, "Mira", 10}, {&otto, "Otto", 12}, {&ines, "Ines", 12},
                                   {&mira, "Mira", 4},  {&mira, "Mira", 15}};
  // Each run is judged before the next is posted, so the time order behind the tie is certain.
  // Mira goes 10, 4, 15: the 4 is still verified in its own right, and the 15 lifts her above both
  // 12s.
  for (const auto& s : steps) {
    // Ties are told apart to a tenth of a second.
    std::this_thread::sleep_for(std::chrono::milliseconds(110));
    auto [status, reply] = stack.Post(s.who->Body("score", s.name, Honest(s.score)).dump());
    ASSERT_EQ(status, 202) << reply.dump();
    auto [vs, verdict] = stack.Verdict("score", reply["submission"]);
    EXPECT_EQ(vs, 200);
    EXPECT_EQ(verdict["state"], "verified");
    EXPECT_EQ(verdict["score"], s.score);
  }
  auto [ts, top] = stack.Get("/v1/boards/score/top?n=10");
  ASSERT_EQ(ts, 200);
  ASSERT_EQ(top["entries"].size(), 3u);
  const std::vector<std::pair<std::string, int>> want = {{"Mira", 15}, {"Otto", 12}, {"Ines", 12}};
  const int ranks[] = {1, 2, 2};  // standard competition ranking
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(top["entries"][i]["rank"], ranks[i]);
    EXPECT_EQ(top["entries"][i]["name"], want[i].first);
    EXPECT_EQ(top["entries"][i]["score"], want[i].second);
  }
  auto [bs, best] = stack.Get("/v1/boards/score/players/" + otto.Id());
  EXPECT_EQ(bs, 200);
  EXPECT_EQ(best["rank"], 2);
  EXPECT_EQ(best["score"], 12);
  // Ines is last, so a radius of 1 finds one neighbour above and none below: two entries, not
  // three.
  auto [as, around] = stack.Get("/v1/boards/score/around/" + ines.Id() + "?radius=1");
  EXPECT_EQ(as, 200);
  ASSERT_EQ(around["entries"].size(), 2u);
  EXPECT_EQ(around["entries"][0]["name"], "Otto");
  EXPECT_EQ(around["entries"][1]["name"], "Ines");
  EXPECT_EQ(around["entries"][1]["rank"], 2) << "tied with the one above";
  EXPECT_EQ(stack.Get("/v1/boards/score/players/" + ines.Id()).second["rank"], 2);
  // Boards are apart, and nobody is on an empty one.
  EXPECT_EQ(stack.Get("/v1/boards/coins/top").second["entries"].size(), 0u);
  EXPECT_EQ(stack.Get("/v1/boards/coins/players/" + mira.Id()).first, 404);
}

// Refusals come at two stages. The first seven cases are turned down by the POST itself; the last
// two pass its checks, get 202, and are rejected only once the worker has judged them.
TEST(BoardService, EveryBadSubmissionGetsItsAnswerAndNeverReachesTheBoard) {
  board::ServiceOptions options;
  // Small enough for the oversized case to exceed: its 16384 replay bytes become 21848 characters
  // of Base64.
  options.maxBodyBytes = 8 * 1024;
  BoardStack stack(1, options);
  TestPlayer p, other;
  // The claim is changed before encoding and the result is signed as it stands, so the signature
  // holds and only verification can show that 500 is not the tally's score.
  auto forged = board::HonestTally(kBuild, 5);
  forged.claimedScore = 500;
  auto edited = Honest(5);
  edited[edited.size() - 1] = 7;
  auto wrongKey = p.Body("score", "Mira", Honest(5));
  wrongKey["signature"] = other.Sign(svc::RunSigningMessage(p.Id(), "score", "Mira", Honest(5)));
  // The byte goes into the finished text because dump() throws on invalid UTF-8. Keys are dumped
  // in sorted order, so the first "Mira" is the name. The signature no longer fits either; 400
  // rather than 401 means the encoding is refused first.
  std::string badUtf8 = p.Body("score", "Mira", Honest(5)).dump();
  badUtf8.replace(badUtf8.find("Mira"), 4, "M\xFF");
  struct Case {
    const char* what;
    std::string body;
    int status;
    // Compared with the verdict's reason, not its state, which is "rejected" for both such runs.
    // Empty means the case ends with the POST's status.
    std::string finalState;  // for runs that reach a worker
  };
  const std::vector<Case> cases = {
      {"malformed", "{not json", 400, ""},
      {"invalid UTF-8 name", badUtf8, 400, ""},
      {"wrong signature", wrongKey.dump(), 401, ""},
      {"oversized body", p.Body("score", "Mira", std::vector<std::uint8_t>(16 * 1024, 1)).dump(), 413, ""},
      {"unknown board", p.Body("nope", "Mira", Honest(5)).dump(), 404, ""},
      {"foreign build", p.Body("score", "Mira", board::EncodeTally(board::HonestTally("0.9", 5))).dump(), 422, ""},
      {"not a replay", p.Body("score", "Mira", {1, 2, 3, 4, 5, 6}).dump(), 422, ""},
      {"forged score", p.Body("score", "Mira", board::EncodeTally(forged)).dump(), 202, "not-reproduced"},
      {"edited byte", p.Body("score", "Mira", edited).dump(), 202, "not-reproduced"},
  };
  for (const auto& c : cases) {
    auto [status, reply] = stack.Post(c.body);
    EXPECT_EQ(status, c.status) << c.what << ": " << reply.dump();
    if (c.status == 422) {
      EXPECT_FALSE(reply.value("error", "").empty()) << c.what;
    }
    if (c.finalState.empty()) continue;
    auto [vs, verdict] = stack.Verdict("score", reply["submission"]);
    EXPECT_EQ(vs, 422) << c.what;
    EXPECT_EQ(verdict["state"], "rejected") << c.what;
    EXPECT_EQ(verdict["reason"], c.finalState) << c.what;
  }
  EXPECT_EQ(stack.Post(p.Body("score", "Mira", board::EncodeTally(board::HonestTally("0.9", 5))).dump())
                .second["error"],
            "replay recorded by build 0.9, this board verifies build " + kBuild);
  EXPECT_EQ(stack.Get("/v1/boards/score/top").second["entries"].size(), 0u);
  // The rejections are counted, by reason.
  auto metrics = stack.http().Get("/metrics");
  ASSERT_TRUE(metrics);
  // The two 202s are the forged and the edited run, both handled by w0, the stack's single worker.
  // The foreign build counts 2 because it is posted once in the table and once more above. The
  // verified line must be present even at 0. The last pattern stops after the space, leaving its
  // count open.
  for (const char* line : {"brinewick_board_rejections_total{board=\"score\",reason=\"not-reproduced\"} 2",
                           "brinewick_board_request_rejections_total{reason=\"bad-signature\"} 1",
                           "brinewick_board_request_rejections_total{reason=\"too-large\"} 1",
                           "brinewick_board_request_rejections_total{reason=\"foreign-version\"} 2",
                           "brinewick_board_requests_total{route=\"submit\",status=\"202\"} 2",
                           "brinewick_board_verifications_total{board=\"score\",outcome=\"verified\"} 0",
                           "brinewick_board_worker_runs_total{worker=\"w0\"} 2",
                           "brinewick_board_request_seconds_count{route=\"submit\"} "})
    EXPECT_NE(metrics->body.find(line), std::string::npos) << line << "\n" << metrics->body;
}

TEST(BoardService, AVerdictIsWrittenOnceHoweverOftenItIsApplied) {
  BoardStack stack(0);
  board::Redis redis(stack.endpoint());
  TestPlayer p;
  board::Verdict v{"score", "1700000000000-0", p.Id(), "Mira", true, "", 20, 1700000000000};
  EXPECT_TRUE(board::ApplyVerdict(redis, v));
  // False tells the caller that this submission already had its verdict; the count of 1 below
  // shows that the repeat did not touch the statistics.
  EXPECT_FALSE(board::ApplyVerdict(redis, v));
  auto stats = board::Stats(redis, "score");
  ASSERT_EQ(stats.size(), 1u);
  EXPECT_EQ(stats[0], std::make_pair(std::string("verified"), 1LL));
  // A lower later run does not lower the best; its own verdict is still recorded.
  board::Verdict lower = v;
  lower.id = "1700000000001-0";
  lower.score = 3;
  EXPECT_TRUE(board::ApplyVerdict(redis, lower));
  EXPECT_EQ(board::Best(redis, "score", p.Id())->score, 20);
  EXPECT_EQ(board::Submission(redis, "score", lower.id)->state, "verified");
}

// One double carries both score and time, so both must come back exactly even at the extremes, and
// comparing two doubles must order the runs.
TEST(BoardService, RanksKeepTheirOrderAcrossTheWholeScoreAndTimeRange) {
  const std::int64_t t0 = 1735689600000;  // the first moment the encoding counts
  struct Case {
    std::int64_t score, ms;
  };
  // 8589934591 is 2^33 - 1, taken here in steps of 100 ms. The times are all whole steps from t0,
  // so the decoded value can be compared for equality.
  const std::vector<Case> cases = {{0, t0}, {1, t0}, {board::kMaxScore, t0}, {7, t0 + 8589934591LL * 100}, {7, 1766000000000}};
  for (const auto& c : cases) {
    const double r = board::EncodeRank(c.score, c.ms);
    EXPECT_EQ(board::DecodeScore(r), c.score);
    EXPECT_EQ(board::DecodeUnixMs(r), c.ms);
  }
  // A larger rank is better. With equal scores one step earlier wins, but a single point outweighs
  // time: 6 still beats 5 when it comes 900000000 ms, or 250 hours, later.
  EXPECT_GT(board::EncodeRank(5, t0 + 100), board::EncodeRank(5, t0 + 200));
  EXPECT_GT(board::EncodeRank(6, t0 + 900000000), board::EncodeRank(5, t0));
}

TEST(BoardService, RateLimitsHoldPerPlayerAndPerAddress) {
  board::ServiceOptions options;
  options.ratePerPlayer = 3;
  // All posts come from one loopback client, so a and b share this limit: a's four tries leave one
  // of the 5 for b.
  options.ratePerAddress = 5;
  BoardStack stack(1, options);
  TestPlayer a, b;
  std::vector<int> statuses;
  for (int i = 0; i < 4; ++i) statuses.push_back(stack.Post(a.Body("score", "A", Honest(1 + i)).dump()).first);
  for (int i = 0; i < 3; ++i) statuses.push_back(stack.Post(b.Body("score", "B", Honest(1 + i)).dump()).first);
  // a: 3 then limited (the refused try still counts for the address); b: one more fits
  // the address's 5, then it is full.
  EXPECT_EQ(statuses, (std::vector<int>{202, 202, 202, 429, 202, 429, 429}));
  // Runs signed by someone else do not spend a player's own limit.
  board::ServiceOptions perPlayer;
  perPlayer.ratePerPlayer = 2;
  // At 0 the address limit does not apply: eight posts follow from one address, and only the last
  // is to get 429.
  perPlayer.ratePerAddress = 0;
  BoardStack second(0, perPlayer);
  TestPlayer victim, mallory;
  for (int i = 0; i < 5; ++i) {
    auto forged = victim.Body("score", "V", Honest(1));
    // The signature must be checked before the player's count is raised. Otherwise these five
    // forgeries would use up the limit of 2, and the first genuine run below would get 429.
    forged["signature"] = mallory.Sign("anything");
    EXPECT_EQ(second.Post(forged.dump()).first, 401);
  }
  EXPECT_EQ(second.Post(victim.Body("score", "V", Honest(2)).dump()).first, 202);
  EXPECT_EQ(second.Post(victim.Body("score", "V", Honest(3)).dump()).first, 202);
  EXPECT_EQ(second.Post(victim.Body("score", "V", Honest(4)).dump()).first, 429);
}

TEST(BoardService, HealthAndReadsAnswerWhileRedisIsAwayAndAfter) {
  BoardStack stack;
  EXPECT_EQ(stack.Get("/healthz").first, 200);
  EXPECT_EQ(stack.Get("/healthz").second["build"], kBuild);
  stack.redis().Stop();
  EXPECT_EQ(stack.Get("/healthz").first, 503);
  EXPECT_EQ(stack.Get("/v1/boards/score/top").first, 503);
  TestPlayer p;
  EXPECT_EQ(stack.Post(p.Body("score", "Mira", Honest(2)).dump()).first, 503);
  // Service and worker are not restarted, so both must find Redis again by themselves: the service
  // for the health check, the worker for the verdict below.
  stack.redis().Start();
  EXPECT_EQ(stack.Get("/healthz").first, 200);
  auto [status, reply] = stack.Post(p.Body("score", "Mira", Honest(2)).dump());
  ASSERT_EQ(status, 202);
  EXPECT_EQ(stack.Verdict("score", reply["submission"]).second["state"], "verified");
  EXPECT_EQ(stack.Get("/v1/boards/nope/top").first, 404);
  EXPECT_EQ(stack.Get("/v1/boards/score/players/xyz").first, 400);
}

// The browser build's trusted time: the service's clock, never a cached copy, and not
// Redis's to give (it answers with Redis away).
TEST(BoardService, TheTimeIsTheServicesClockNeverCachedEvenWithRedisAway) {
  BoardStack stack(0);
  stack.redis().Stop();
  // The service runs in this process on the same system clock, so its time must fall between these
  // two readings with no tolerance. Cutting both to whole milliseconds keeps the order.
  const auto before = std::chrono::system_clock::now();
  auto reply = stack.http().Get("/v1/time");
  const auto after = std::chrono::system_clock::now();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(reply->get_header_value("Cache-Control"), "no-store");
  const nlohmann::json body = nlohmann::json::parse(reply->body, nullptr, false);
  ASSERT_TRUE(body.is_object() && body["now"].is_number_integer()) << reply->body;
  const auto ms = [](auto t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
  };
  EXPECT_GE(body["now"].get<std::int64_t>(), ms(before));
  EXPECT_LE(body["now"].get<std::int64_t>(), ms(after));
  // The same second in the Date header, in HTTP's own format.
  const std::time_t stamp = std::time_t(body["now"].get<std::int64_t>() / 1000);
  std::tm utc{};
  gmtime_r(&stamp, &utc);
  char date[40];
  std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S GMT", &utc);
  // Header and body must name the same second. A now of 1700000000999 gives the stamp 1700000000,
  // while a header made from a slightly later reading could already be in the next second.
  EXPECT_EQ(reply->get_header_value("Date"), date);
  EXPECT_EQ(stack.Get("/v1/time/").first, 404);
}

// The page at "/" links to the browser build only when this service serves one.
TEST(BoardService, ThePageLinksToPlayOnlyWhenTheBrowserBuildIsServed) {
  testing_support::TempFolder web("board-play");
  std::string why;
  ASSERT_TRUE(eng::SafeFile::Replace(web.path() / "index.html", "<!doctype html><title>game</title>", why)) << why;
  board::ServiceOptions withPlay;
  withPlay.playDir = web.path().string();
  for (bool play : {false, true}) {
    BoardStack stack(0, play ? withPlay : board::ServiceOptions{});
    auto page = stack.http().Get("/");
    ASSERT_TRUE(page);
    // The link is in the page either way and carries the hidden attribute when there is nothing to
    // play. Checking both forms catches a link wrongly shown as well as one wrongly hidden.
    EXPECT_EQ(page->body.find(R"(href="/play/">)") != std::string::npos, play) << "play " << play;
    EXPECT_EQ(page->body.find(R"(href="/play/" hidden>)") != std::string::npos, !play) << "play " << play;
    EXPECT_EQ(stack.http().Get("/play/index.html")->status, play ? 200 : 404);
  }
}

}  // namespace

namespace {

TEST(BoardService, BadBytesInTheStoreStillGiveAValidReply) {
  BoardStack stack(0);
  board::Redis redis(stack.endpoint());
  TestPlayer p;
  ASSERT_TRUE(board::ApplyVerdict(redis, {"score", "1760000000000-0", p.Id(), "ok", true, "", 9, 1760000000000}));
  // Written past the service, which refuses such a name with 400 when it is posted.
  redis.Command({"HSET", board::PlayerKey(p.Id()), "name", "bad\xFF"});
  auto [status, top] = stack.Get("/v1/boards/score/top");
  ASSERT_EQ(status, 200);
  // The stray byte comes back as U+FFFD, EF BF BD in UTF-8, and the rest of the name is kept; left
  // raw, it would make the reply invalid JSON.
  EXPECT_EQ(top["entries"][0]["name"], "bad\xEF\xBF\xBD");
}

}  // namespace
