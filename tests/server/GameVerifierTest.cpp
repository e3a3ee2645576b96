/*
 * Runs recorded by the real game go to the verifier directly, then from several threads at once,
 * then through a running board, beside copies that were altered. One launch of the bot supplies
 * the recordings, and the tests share them through a cached list, best run first. A copy is
 * altered either by changing a field and encoding it again, so its checksum holds, or by flipping
 * a bit in the raw bytes, so it does not. That decides how far a copy gets: a false score is found
 * only by replaying the run, while a broken file or another simulation is refused beforehand.
 */
#include "GameVerifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "game/replay/ReplayFiles.h"
#include "replay/ReplayFormat.h"
#include "replay/SimulationId.h"
#include "server/BoardStack.h"
#include "server/BoardTestPlayer.h"
#include "support/RunBrinewick.h"
#include "support/TempFolder.h"

namespace {

using board::VerifyOutcome;
using board_test::BoardStack;
using board_test::TestPlayer;

// Runs the bot in the real game once and keeps the replays it wrote, the best first.
const std::vector<std::vector<std::uint8_t>>& BotReplays() {
  // Kept for the life of the process, so a filled list is never built again. A launch that yields
  // nothing leaves it empty: the next caller launches the game again, and callers assert on the
  // list before taking its front.
  static std::vector<std::vector<std::uint8_t>> replays;
  if (!replays.empty()) return replays;
  testing_support::TempFolder data("game-verifier");
  auto [rc, out] = testing_support::RunBrinewick("--headless --bot --runs 3 --seed 11 --data-dir " +
                                                 data.path().string(), false);
  EXPECT_EQ(rc, 0) << out;
  for (const auto& path : replay::KeptRuns(data.path())) {
    std::string error;
    // A file that cannot be read is passed over; only a list left with nothing in it fails, below.
    if (auto bytes = replay::ReadReplayBytes(path, error)) replays.push_back(*bytes);
  }
  // Each comparison decodes both runs and dereferences the result unchecked, so every kept file
  // has to decode. Callers rely on the order: they take front() as the highest score.
  std::sort(replays.begin(), replays.end(), [](const auto& a, const auto& b) {
    return replay::DecodeReplay(a).replay->score > replay::DecodeReplay(b).replay->score;
  });
  EXPECT_FALSE(replays.empty()) << "the bot wrote no replays";
  return replays;
}

// The replay with one field changed and sealed again with a valid checksum.
template <class Edit>
std::vector<std::uint8_t> Resealed(const std::vector<std::uint8_t>& bytes, Edit edit) {
  // The bytes must be a replay that decodes, as the result is used unchecked; pass an honest run
  // here, not a flipped one.
  replay::Replay r = *replay::DecodeReplay(bytes).replay;
  edit(r);
  return replay::EncodeReplay(r);
}

TEST(GameVerifier, ReproducesOnlyTheRunAsRecordedAndNamesWhatItRefuses) {
  ASSERT_FALSE(BotReplays().empty());
  const std::vector<std::uint8_t>& honest = BotReplays().front();
  const int score = replay::DecodeReplay(honest).replay->score;
  ASSERT_GT(score, 0) << "the bot's best run scored nothing";
  std::vector<std::uint8_t> flipped = honest;
  // One bit changes and the length stays, so the checksum written with the run no longer matches.
  flipped[flipped.size() / 2] ^= 0x01;
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    VerifyOutcome outcome;
    std::int64_t score;
    std::string reasonHas;
  };
  // The claim must equal the replayed score exactly. For a run of 12, the copies claim 13 and 11
  // and both are refused, the lower one too; the reasons looked for are "claimed 13" and "replay
  // scores 12". An empty reasonHas matches any reason, since find of an empty string returns 0.
  const std::vector<Case> cases = {
      {"honest", honest, VerifyOutcome::Reproduced, score, ""},
      {"claimed one more", Resealed(honest, [](replay::Replay& r) { r.score += 1; }), VerifyOutcome::NotReproduced, 0,
       "claimed " + std::to_string(score + 1)},
      {"claimed less", Resealed(honest, [](replay::Replay& r) { r.score -= 1; }), VerifyOutcome::NotReproduced, 0,
       "replay scores " + std::to_string(score)},
      {"one byte edited", flipped, VerifyOutcome::BadFile, 0, ""},
      {"another simulation", Resealed(honest, [](replay::Replay& r) { r.simulation = "0123456789abcdef"; }),
       VerifyOutcome::ForeignVersion, 0,
       std::string("replay recorded by simulation 0123456789abcdef, this board verifies simulation ") +
           replay::kSimulationId},
      {"empty", {}, VerifyOutcome::BadFile, 0, ""},
  };
  board::GameVerifier verifier;
  for (const Case& c : cases) {
    const board::VerifyResult r = verifier.Verify(c.bytes);
    EXPECT_EQ(r.outcome, c.outcome) << c.what << ": " << r.reason;
    EXPECT_EQ(r.score, c.score) << c.what;
    EXPECT_NE(r.reason.find(c.reasonHas), std::string::npos) << c.what << ": " << r.reason;
    if (c.outcome != VerifyOutcome::Reproduced) {
      EXPECT_FALSE(r.reason.empty()) << c.what;
    }
    // The servers' quick look agrees on everything a simulation is not needed for.
    const board::VerifyResult head = verifier.Inspect(c.bytes);
    // Inspect does not replay the run, so a false score passes it: the copy claiming one more is
    // Reproduced here and NotReproduced from Verify. For the other refusals both must give the
    // same outcome.
    const bool simulated = c.outcome == VerifyOutcome::Reproduced || c.outcome == VerifyOutcome::NotReproduced;
    EXPECT_EQ(head.outcome, simulated ? VerifyOutcome::Reproduced : c.outcome) << c.what;
  }
  // The same bytes give the same verdict again (a run taken over from a dead worker).
  EXPECT_EQ(verifier.Verify(honest).score, score);
}

TEST(GameVerifier, RunsVerifiedOnSeveralThreadsAtOnceComeOutAsEachDoesAlone) {
  ASSERT_FALSE(BotReplays().empty());
  board::GameVerifier verifier;
  std::vector<std::vector<std::uint8_t>> runs;
  std::vector<board::VerifyResult> alone;
  for (const auto& bytes : BotReplays()) {
    runs.push_back(bytes);
    // Each honest run goes in beside a forged twin, so threads reaching opposite verdicts overlap.
    // Three recordings would make six runs and six threads.
    runs.push_back(Resealed(bytes, [](replay::Replay& r) { r.score += 1; }));
  }
  for (const auto& bytes : runs) alone.push_back(verifier.Verify(bytes));
  // Sized before the threads start: each one writes only its own element, and the vector never
  // reallocates under them. The index is captured by value because the loop goes on changing it.
  std::vector<board::VerifyResult> together(runs.size());
  std::vector<std::thread> threads;
  for (size_t i = 0; i < runs.size(); ++i)
    threads.emplace_back([&, i] { together[i] = verifier.Verify(runs[i]); });
  for (auto& t : threads) t.join();
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(together[i].outcome, alone[i].outcome) << i << ": " << together[i].reason;
    EXPECT_EQ(together[i].score, alone[i].score) << i;
  }
}

TEST(GameVerifier, AnHonestBotRunLandsOnTheBoardAndEditedOnesNever) {
  ASSERT_FALSE(BotReplays().empty());
  const std::vector<std::uint8_t>& honest = BotReplays().front();
  const int score = replay::DecodeReplay(honest).replay->score;
  BoardStack stack(2, {}, false, std::make_unique<board::GameVerifier>());
  TestPlayer mira, forger;
  std::vector<std::uint8_t> flipped = honest;
  flipped[12] ^= 0x40;
  struct Case {
    const char* what;
    const TestPlayer& player;
    std::vector<std::uint8_t> bytes;
    int status;             // of the submit
    std::string finalState; // for runs that reach a worker
    std::string errorHas;   // for runs refused at once
  };
  // The forged score is sealed properly, so it is accepted with 202 and fails only once replayed:
  // a run of 12 claims 36. The last two are refused at the submit itself with 422.
  const std::vector<Case> cases = {
      {"honest", mira, honest, 202, "verified", ""},
      {"forged score", forger, Resealed(honest, [](replay::Replay& r) { r.score *= 3; }), 202, "rejected", ""},
      {"one byte edited", forger, flipped, 422, "", "checksum"},
      {"another simulation", forger, Resealed(honest, [](replay::Replay& r) { r.simulation = "9.9.9"; }), 422, "",
       std::string("replay recorded by simulation 9.9.9, this board verifies simulation ") + replay::kSimulationId},
  };
  for (const Case& c : cases) {
    // Both players send the name Mira, so only their ids tell them apart in the checks on the
    // board below.
    auto [status, reply] = stack.Post(c.player.Body("score", "Mira", c.bytes).dump());
    ASSERT_EQ(status, c.status) << c.what << ": " << reply.dump();
    if (status == 422) {
      EXPECT_NE(reply.value("error", "").find(c.errorHas), std::string::npos) << c.what << ": " << reply.dump();
      // A run refused at once has no verdict to wait for; only accepted ones are followed by their
      // submission id.
      continue;
    }
    auto [vs, verdict] = stack.Verdict("score", reply["submission"], 60);
    EXPECT_EQ(verdict["state"], c.finalState) << c.what << ": " << verdict.dump();
    if (c.finalState == "verified") {
      EXPECT_EQ(vs, 200);
      EXPECT_EQ(verdict["score"], score);
    } else {
      EXPECT_EQ(vs, 422) << c.what;
      EXPECT_EQ(verdict["reason"], "not-reproduced") << c.what;
    }
  }
  auto [ts, top] = stack.Get("/v1/boards/score/top?n=10");
  ASSERT_EQ(ts, 200);
  ASSERT_EQ(top["entries"].size(), 1u) << top.dump();
  EXPECT_EQ(top["entries"][0]["player"], mira.Id());
  EXPECT_EQ(top["entries"][0]["score"], score);
  // The forger's three attempts leave no trace on the board: not a lower entry, but no entry at
  // all.
  EXPECT_EQ(stack.Get("/v1/boards/score/players/" + forger.Id()).first, 404);
}

}  // namespace
