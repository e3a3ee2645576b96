// The daily challenge on the board: the day's seed, the day's board and its window, the
// published runs, and runs of another player kept off it. Real redis-server, the real
// service on loopback, the game's verifier replaying daily runs the game made here.
#include <gtest/gtest.h>

#include <set>

#include "BoardStore.h"
#include "DailyStore.h"
#include "GameReplayCheck.h"
#include "GameVerifier.h"
#include "TallyReplay.h"
#include "server/BoardStack.h"
#include "server/BoardTestPlayer.h"
#include "server/BotReplays.h"
#include "server/DailyReplays.h"
#include "server/DailyStack.h"

namespace {

using board_test::AtTime;
using board_test::BoardStack;
using board_test::kDay;
using board_test::kHourMs;
using board_test::OtherService;
using board_test::Resealed;
using board_test::TestPlayer;

constexpr std::int64_t kDayMs = 24 * kHourMs;
const std::string kBoard = "daily-" + kDay;

TEST(DailyBoard, EveryServiceServesTheOneSeedDrawnOnceTheDayBegins) {
  BoardStack stack(0, AtTime(12 * kHourMs));
  board::TallyVerifier tally(board_test::kBuild);
  OtherService second(stack.endpoint(), AtTime(12 * kHourMs), tally);
  // Before anyone asks, the day's board is no board at all.
  EXPECT_EQ(stack.Get("/v1/boards/" + kBoard + "/top").first, 404);
  auto [s1, a] = stack.Get("/v1/daily");
  auto [s2, b] = second.Get("/v1/daily/" + kDay);
  ASSERT_EQ(s1, 200) << a.dump();
  ASSERT_EQ(s2, 200) << b.dump();
  EXPECT_EQ(a["seed"], b["seed"]);
  EXPECT_EQ(std::string(a["seed"]).size(), 16u);
  EXPECT_EQ(a["day"], kDay);
  EXPECT_EQ(a["board"], kBoard);
  EXPECT_EQ(a["opens"], *replay::DayStartUnix(kDay) * 1000);
  EXPECT_EQ(a["closes"], *replay::DayStartUnix(kDay) * 1000 + kDayMs);
  EXPECT_EQ(a["grace_ms"], 600000);
  EXPECT_TRUE(a["open"]);
  EXPECT_NEAR(double(a["now"]), double(a["opens"]) + 12 * kHourMs, 60000);
  EXPECT_EQ(a["rules"], nlohmann::json({{"SessionToShowEndGameChest", 3}, {"PointsPerCoin", 1}}));
  EXPECT_EQ(a["yesterday"]["day"], replay::DayBefore(kDay));
  EXPECT_TRUE(a["yesterday"]["winner"].is_null());
  EXPECT_FALSE(a["yesterday"]["open"]);  // noon: its grace ran out long ago
  EXPECT_EQ(stack.Get("/v1/boards/" + kBoard + "/top").first, 200);

  struct Case {
    std::string path;
    int status;
    std::string error;
  };
  const Case cases[] = {
      {"/v1/daily/" + replay::DayAfter(kDay), 404, "that day has not begun"},
      {"/v1/daily/" + replay::DayBefore(kDay), 404, "nobody played"},  // never asked for: never drawn
      {"/v1/daily/2031-02-30", 404, "no such day"},
      {"/v1/boards/daily-" + replay::DayAfter(kDay) + "/top", 404, "no board"},
  };
  for (const Case& c : cases) {
    auto [status, reply] = stack.Get(c.path);
    EXPECT_EQ(status, c.status) << c.path;
    EXPECT_NE(reply.value("error", "").find(c.error), std::string::npos) << c.path << ": " << reply.dump();
  }
  // A day later the day is yesterday, its seed the same; the new day's is another.
  OtherService tomorrow(stack.endpoint(), AtTime(kDayMs + kHourMs), tally);
  auto [s3, next] = tomorrow.Get("/v1/daily");
  ASSERT_EQ(s3, 200);
  EXPECT_EQ(next["day"], replay::DayAfter(kDay));
  EXPECT_NE(next["seed"], a["seed"]);
  EXPECT_EQ(next["yesterday"]["day"], kDay);
  EXPECT_EQ(tomorrow.Get("/v1/daily/" + kDay).second["seed"], a["seed"]);
  board::Redis redis(stack.endpoint());
  EXPECT_EQ(redis.Command({"TTL", board::SeedKey(kDay)}).integer, -1);  // kept for good
}

// One day's board seen at noon, and by a service whose clock is past the day's grace.
// The bot plays a day's run well only on some days: the day's seed is one where it
// makes a run of its own, set in Redis as if another service had drawn it first.
struct DailyFixture {
  BoardStack stack{1, AtTime(12 * kHourMs), false, std::make_unique<board::GameVerifier>()};
  board::GameReplayCheck check;
  OtherService closed{stack.endpoint(), AtTime(kDayMs + 600000 + 60000), check};
  std::uint64_t seed = 1;
  std::vector<std::uint8_t> won;

  DailyFixture(const TestPlayer& winner, int character) {
    won = board_test::BotDailyRun(kDay, &seed, winner.Id(), character);
    board::Redis redis(stack.endpoint());
    redis.Command({"SET", board::SeedKey(kDay), board::SeedHex(seed)});
    EXPECT_EQ(board_test::SeedOf(stack.Get("/v1/daily").second), seed);
  }

  // The submission's final state and its reply.
  std::pair<int, nlohmann::json> Send(const TestPlayer& p, const std::string& name, const std::vector<std::uint8_t>& run,
                                      const std::string& board = kBoard) {
    auto [status, reply] = stack.Post(p.Body(board, name, run).dump());
    if (status != 202) return {status, reply};
    return stack.Verdict(board, reply["submission"], 120);
  }
};

TEST(DailyBoard, ADailyRunCountsWithItsCharacterAndIsPublishedOnceTheDayCloses) {
  TestPlayer alice;
  DailyFixture day(alice, 2);
  const std::vector<std::uint8_t>& run = day.won;
  ASSERT_FALSE(run.empty());
  const int score = replay::DecodeReplay(run).replay->score;

  struct Refused {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::string board;
    std::string error;
  };
  const Refused refused[] = {
      {"to the endless board", run, "score", "a daily run counts on its day's board only"},
      {"another day's seed", Resealed(run, [&](replay::Replay& r) { replay::ApplyDailyStart(r, kDay, day.seed + 1); }),
       kBoard, "not the day's start: the day's seed is"},
      {"an endless run", Resealed(run, [](replay::Replay& r) {
         r.day.clear();
         r.daySeed = 0;
       }), kBoard,
       "not the day's start: not a daily run"},
      {"the generator moved", Resealed(run, [](replay::Replay& r) { r.random.x ^= 1; }), kBoard,
       "not the day's start: the generator"},
      {"naming nobody", Resealed(run, [](replay::Replay& r) { r.player.clear(); }), kBoard,
       "a daily run must name who played it"},
  };
  for (const Refused& c : refused) {
    auto [status, reply] = day.stack.Post(alice.Body(c.board, "Alice", c.bytes).dump());
    EXPECT_EQ(status, 422) << c.what << ": " << reply.dump();
    EXPECT_NE(reply.value("error", "").find(c.error), std::string::npos) << c.what << ": " << reply.dump();
  }

  auto [vs, verdict] = day.Send(alice, "Alice", run);
  ASSERT_EQ(verdict["state"], "verified") << verdict.dump();
  auto [ts, top] = day.stack.Get("/v1/boards/" + kBoard + "/top");
  ASSERT_EQ(top["entries"].size(), 1u) << top.dump();
  EXPECT_EQ(top["entries"][0]["score"], score);
  EXPECT_EQ(top["entries"][0]["character"], 2);
  EXPECT_EQ(day.stack.Get("/v1/boards/" + kBoard + "/players/" + alice.Id()).second["character"], 2);
  EXPECT_EQ(day.stack.Get("/v1/boards/" + kBoard + "/around/" + alice.Id()).second["entries"][0]["character"], 2);

  const std::string published = "/v1/boards/" + kBoard + "/players/" + alice.Id() + "/replay";
  auto [open, early] = day.stack.Get(published);
  EXPECT_EQ(open, 403);
  EXPECT_EQ(early["error"], "the day's board is still open");
  // Past the day's end and its grace: nothing more is taken, and the best is out.
  auto [late, lateReply] = day.closed.Post(alice.Body(kBoard, "Alice", run).dump());
  EXPECT_EQ(late, 422);
  EXPECT_EQ(lateReply["error"], "the day's board is closed");
  auto [ps, out] = day.closed.Get(published);
  ASSERT_EQ(ps, 200) << out.dump();
  EXPECT_EQ(out["replay"], TestPlayer::Base64(run));
  EXPECT_EQ(out["score"], score);
  EXPECT_EQ(out["character"], 2);
  EXPECT_EQ(out["name"], "Alice");
  EXPECT_EQ(day.closed.Get("/v1/boards/" + kBoard + "/players/" + TestPlayer().Id() + "/replay").first, 404);
  EXPECT_EQ(day.closed.Get("/v1/boards/score/players/" + alice.Id() + "/replay").first, 404);
  // The next day's answer names her yesterday's winner.
  auto [ds, next] = day.closed.Get("/v1/daily");
  ASSERT_EQ(ds, 200) << next.dump();
  EXPECT_EQ(next["yesterday"]["winner"],
            nlohmann::json({{"player", alice.Id()}, {"name", "Alice"}, {"score", score}, {"character", 2}}));
}

TEST(DailyBoard, AnotherPlayersRunIsRefusedEvenEditedButShortRunsMayBeAlike) {
  TestPlayer alice, bob, cleo, dan;
  DailyFixture day(alice, 1);
  const std::vector<std::uint8_t>& won = day.won;
  ASSERT_FALSE(won.empty());
  ASSERT_EQ(day.Send(alice, "Alice", won).second["state"], "verified");
  const replay::Replay original = *replay::DecodeReplay(won).replay;

  // (b) Re-signed by Bob with his name in it: the same run.
  auto [resigned, why] =
      day.stack.Post(bob.Body(kBoard, "Bob", Resealed(won, [&](replay::Replay& r) { r.player = bob.Id(); })).dump());
  EXPECT_EQ(resigned, 409) << why.dump();

  // (c) One tap moved a step or two and played through the game again, so it verifies
  // on its own: a run of its own bytes, the same score and taps, but for one.
  std::optional<replay::Replay> edited;
  for (size_t k = original.taps.size() / 2; k < original.taps.size() && !edited; ++k)
    for (int by : {1, -1, 2, -2}) {
      replay::Replay claim = original;
      claim.taps[k] = std::uint32_t(int(claim.taps[k]) + by);
      if ((k > 0 && claim.taps[k] <= claim.taps[k - 1]) || (k + 1 < claim.taps.size() && claim.taps[k] >= claim.taps[k + 1]))
        continue;
      std::optional<replay::Replay> played = board_test::Played(claim);
      if (played && played->score == original.score && played->taps == claim.taps) {
        edited = played;
        break;
      }
    }
  ASSERT_TRUE(edited) << "no tap of the run could move and keep its score";
  edited->player = bob.Id();
  auto [cs, copied] = day.Send(bob, "Bob", replay::EncodeReplay(*edited));
  EXPECT_EQ(cs, 422) << copied.dump();
  EXPECT_EQ(copied["reason"], "copied");

  // (a) Two players who never tap die alike: the same run but for its player, both theirs.
  const std::vector<std::uint8_t> cleos = board_test::UntappedDailyRun(kDay, day.seed, cleo.Id());
  const std::vector<std::uint8_t> dans = board_test::UntappedDailyRun(kDay, day.seed, dan.Id());
  ASSERT_FALSE(cleos.empty());
  EXPECT_EQ(Resealed(cleos, [](replay::Replay& r) { r.player.clear(); }),
            Resealed(dans, [](replay::Replay& r) { r.player.clear(); }));
  EXPECT_EQ(day.Send(cleo, "Cleo", cleos).second["state"], "verified");
  EXPECT_EQ(day.Send(dan, "Dan", dans).second["state"], "verified");

  auto [ts, top] = day.stack.Get("/v1/boards/" + kBoard + "/top");
  std::set<std::string> players;
  for (const auto& e : top["entries"]) players.insert(e["player"]);
  EXPECT_EQ(players, (std::set<std::string>{alice.Id(), cleo.Id(), dan.Id()})) << top.dump();
  auto metrics = day.stack.http().Get("/metrics");
  ASSERT_TRUE(metrics);
  EXPECT_NE(metrics->body.find("brinewick_board_rejections_total{board=\"" + kBoard + "\",reason=\"copied\"} 1"),
            std::string::npos) << metrics->body;
}

// Two workers may judge a copy before its original: the original still wins, and the
// copy's credit is taken back. The verdicts written straight, as the workers write them.
TEST(DailyBoard, ACopyCreditedBeforeItsOriginalIsTakenBack) {
  BoardStack stack(0, AtTime(12 * kHourMs));
  ASSERT_EQ(stack.Get("/v1/daily").first, 200);
  board::Redis redis(stack.endpoint());
  TestPlayer first, copier;
  std::vector<std::uint32_t> taps = {30, 61, 90, 140, 200, 260, 300, 333, 400, 460};
  std::vector<std::uint32_t> moved = taps;
  moved[4] += 2;
  const std::int64_t at = *replay::DayStartUnix(kDay) * 1000 + 12 * kHourMs;
  board::Verdict copy{kBoard, "1-0", copier.Id(), "Copier", true, "", 77, at + 5000, 3, "copy-bytes", moved};
  board::Verdict original{kBoard, "0-0", first.Id(), "First", true, "", 77, at, 1, "first-bytes", taps};
  bool copied = false;
  ASSERT_TRUE(board::ApplyVerdict(redis, copy, "fp-copy", &copied));
  EXPECT_FALSE(copied);
  ASSERT_TRUE(board::ApplyVerdict(redis, original, "fp-first", &copied));
  EXPECT_FALSE(copied);
  EXPECT_EQ(board::Submission(redis, kBoard, "1-0")->reason, "copied");
  const std::vector<board::BoardEntry> top = board::Top(redis, kBoard, 10);
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0].player, first.Id());
  EXPECT_EQ(top[0].character, 1);
  EXPECT_EQ(board::Stats(redis, kBoard),
            (std::vector<std::pair<std::string, long long>>{{"verified", 1}, {"rejected:copied", 1}}));
  // A third alike but sent later is the copy at once; one of another score is not.
  TestPlayer late, other;
  EXPECT_TRUE(board::ApplyVerdict(redis, {kBoard, "2-0", late.Id(), "Late", true, "", 77, at + 9000, 0, "x", taps},
                                  "fp-late", &copied));
  EXPECT_TRUE(copied);
  EXPECT_TRUE(board::ApplyVerdict(redis, {kBoard, "3-0", other.Id(), "Other", true, "", 78, at + 9000, 0, "y", taps},
                                  "fp-other", &copied));
  EXPECT_FALSE(copied);
  EXPECT_EQ(board::Top(redis, kBoard, 10).size(), 2u);
}

}  // namespace
