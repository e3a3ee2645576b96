// The board as an attacker tries it: each attack a row, against the real game verifier,
// a real Redis and the service's HTTP.
#include <gtest/gtest.h>

#include "BoardStore.h"
#include "GameVerifier.h"
#include "replay/ReplayBounds.h"
#include "server/BoardStack.h"
#include "server/BoardTestPlayer.h"
#include "server/BotReplays.h"

namespace {

using board_test::BoardStack;
using board_test::BotReplays;
using board_test::Resealed;
using board_test::TestPlayer;

// XLEN counts entries still in the stream whether or not they were acknowledged, so zero means the
// entry was deleted as well.
long long StreamLength(board::Redis& redis) { return redis.Command({"XLEN", board::kStreamKey}).integer; }

TEST(BoardAttacks, ImpossibleStolenAndRepeatedRunsAreRefused) {
  ASSERT_FALSE(BotReplays().empty());
  const std::vector<std::uint8_t>& honest = BotReplays().front();
  // Read from the replay itself, so the board's final score is checked against the file and not
  // against a constant.
  const int score = replay::DecodeReplay(honest).replay->score;
  BoardStack stack(1, {}, false, std::make_unique<board::GameVerifier>());
  TestPlayer alice, bob;
  // Alice's run goes in first and untouched: the rows that copy it expect "another player" only
  // because the board already has an owner for it.
  auto [first, sent] = stack.Post(alice.Body("score", "Alice", honest).dump());
  ASSERT_EQ(first, 202) << sent.dump();
  const std::string id = sent["submission"];
  struct Case {
    const char* what;
    // A reference, so alice and bob must outlive the table; both are declared before it.
    const TestPlayer& sender;
    std::vector<std::uint8_t> bytes;
    int status;
    std::string has;  // in the error, or the submission id answered
  };
  // A death moved later than its recorded seconds reach is refused by the file itself:
  // the replay holds a state for every whole second of the run.
  const std::vector<Case> cases = {
      {"time scale 0 and death at 2^32-1", bob, Resealed(honest, [](replay::Replay& r) {
         // Two faults in one file. The expected text is the one about whole seconds, so this row
         // also pins which check answers first; the next row leaves the death alone and gets the
         // time scale error.
         r.clock.timeScale = 0;
         r.deathStep = 0xFFFFFFFFu;
       }), 422, "each whole second"},
      {"time scale 0", bob, Resealed(honest, [](replay::Replay& r) { r.clock.timeScale = 0; }), 422, "time scale"},
      {"a run past an hour", bob, Resealed(honest, [](replay::Replay& r) { r.deathStep = replay::kMaxRunSteps + 1; }),
       422, "each whole second"},
      {"a character the game has not", bob, Resealed(honest, [](replay::Replay& r) { r.game.charIndex = -5; }), 422,
       "character"},
      {"a generator of zeros", bob, Resealed(honest, [](replay::Replay& r) { r.random = {0, 0, 0, 0}; }), 422,
       "all zero"},
      {"a pause after the death", bob, Resealed(honest, [](replay::Replay& r) {
         // The pause lies one step past the death, while its real time stays ahead of the clock's
         // start by 5, so its step is what the expected error names.
         r.pauses.push_back({r.deathStep + 1, r.clock.realtimeSinceStartup + 5});
       }), 422, "after the death"},
      {"Alice's run re-signed by Bob", bob, honest, 409, "another player"},
      {"Alice's run stamped with Bob's key", bob, Resealed(honest, [&](replay::Replay& r) { r.player = bob.Id(); }),
       409, "another player"},
      {"Alice's run naming her, signed by Bob", bob,
       Resealed(honest, [&](replay::Replay& r) { r.player = alice.Id(); }), 422, "played by another player"},
      {"Alice's run sent again (a retry)", alice, honest, 200, id},
  };
  // The last row posts Alice's run under the name "Bob" and still expects her first submission id:
  // a retry is known by its sender and run, and a changed display name makes no new submission.
  for (const Case& c : cases) {
    auto [status, reply] = stack.Post(c.sender.Body("score", "Bob", c.bytes).dump());
    EXPECT_EQ(status, c.status) << c.what << ": " << reply.dump();
    // A 200 carries a submission id and the refusals carry an error. A missing field becomes an
    // empty string, which contains none of the expected texts, so the row fails with the whole
    // reply printed.
    const std::string text = status == 200 ? reply.value("submission", "") : reply.value("error", "");
    EXPECT_NE(text.find(c.has), std::string::npos) << c.what << ": " << reply.dump();
  }
  auto [vs, verdict] = stack.Verdict("score", id, 60);
  EXPECT_EQ(verdict["state"], "verified") << verdict.dump();
  auto [ts, top] = stack.Get("/v1/boards/score/top");
  // One entry shows that none of the refused rows left a score behind.
  ASSERT_EQ(top["entries"].size(), 1u) << top.dump();
  EXPECT_EQ(top["entries"][0]["player"], alice.Id());
  EXPECT_EQ(top["entries"][0]["score"], score);
  // Sent again after its verdict: still the one submission, verified once.
  auto [again, reply] = stack.Post(alice.Body("score", "Alice", honest).dump());
  // 200 means already known, where the first post got 202 for newly queued.
  EXPECT_EQ(again, 200);
  EXPECT_EQ(reply["submission"], id);
  EXPECT_EQ(reply["state"], "verified");
  board::Redis redis(stack.endpoint());
  // The whole list is compared, so a second verification or a counter under another name would
  // fail here too.
  EXPECT_EQ(board::Stats(redis, "score"), (std::vector<std::pair<std::string, long long>>{{"verified", 1}}));
}

TEST(BoardAttacks, AVerificationPastItsBudgetIsRefusedAtOnceAndNotHandedOn) {
  ASSERT_FALSE(BotReplays().empty());
  const std::vector<std::uint8_t>& honest = BotReplays().front();
  board::VerifyLimits fewSteps;
  // Each of the two limits is tightened alone, so the reason text shows which budget stopped the
  // run.
  fewSteps.stepsBesidesRun = 10;
  board::VerifyLimits littleCpu;
  littleCpu.cpuMs = 1;
  EXPECT_NE(board::GameVerifier(fewSteps).Verify(honest).reason.find("step budget"), std::string::npos);
  // The verifier is called directly first, which pins its outcome and reason before the same limit
  // is tried through a worker.
  const board::VerifyResult slow = board::GameVerifier(littleCpu).Verify(honest);
  EXPECT_EQ(slow.outcome, board::VerifyOutcome::Unverifiable);
  EXPECT_NE(slow.reason.find("CPU-time limit"), std::string::npos) << slow.reason;

  BoardStack stack(1, {}, false, std::make_unique<board::GameVerifier>(littleCpu));
  TestPlayer p;
  auto [status, reply] = stack.Post(p.Body("score", "P", honest).dump());
  // The post is still accepted, because the budget is spent later in the worker; the refusal shows
  // up as the verdict's 422.
  ASSERT_EQ(status, 202);
  auto [vs, verdict] = stack.Verdict("score", reply["submission"], 60);
  EXPECT_EQ(vs, 422);
  EXPECT_EQ(verdict["reason"], "unverifiable");
  board::Redis redis(stack.endpoint());
  // Acknowledged and gone at its first delivery: no other worker will take it.
  for (int i = 0; i < 300 && StreamLength(redis) != 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The wait above allows 300 polls of 10 ms, about 3 seconds, since the verdict can be readable
  // before its entry has left the stream.
  EXPECT_EQ(StreamLength(redis), 0);
}

}  // namespace
