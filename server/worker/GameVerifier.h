#pragma once
// The board's real verifier: the game's own replay, re-simulated headless by this build's
// engine (the same playback as `brinewick --verify`).
//
// Rules:
// - Inspect only decodes (GameReplayCheck): any number of HTTP threads may call it at once.
// - Verify may be called from any number of threads at once: each simulation is a
//   throwaway session of its own (its engine, singletons, settings; no trace), so they
//   run side by side without a lock.
// - It replays this build's simulation only: a replay of another simulation id is
//   ForeignVersion before anything is simulated; one out of the game's bounds is BadFile.
// - Its sessions keep their files in memory (MemoryScratch), never on disk.
// - Every simulation is bounded (RunBudget): past its steps or CPU time it is Unverifiable.
#include <string>

#include "GameReplayCheck.h"
#include "MemoryScratch.h"
#include "RunBudget.h"
#include "RunVerifier.h"

namespace board {

class GameVerifier final : public RunVerifier {
 public:
  explicit GameVerifier(VerifyLimits limits = {});
  VerifyResult Inspect(std::span<const std::uint8_t> replay) override { return check_.Inspect(replay); }
  VerifyResult Verify(std::span<const std::uint8_t> replay) override;
  std::string BuildVersion() const override { return check_.BuildVersion(); }
  std::string Fingerprint(std::span<const std::uint8_t> replay, const std::string& player) override {
    return check_.Fingerprint(replay, player);
  }
  std::string ClaimProblem(std::span<const std::uint8_t> replay, const std::string& player) override {
    return check_.ClaimProblem(replay, player);
  }
  std::string DayProblem(std::span<const std::uint8_t> replay, const std::string& day, std::uint64_t seed) override {
    return check_.DayProblem(replay, day, seed);
  }
  RunFacts Facts(std::span<const std::uint8_t> replay) override { return check_.Facts(replay); }

  const std::string& scratchFolder() const { return scratch_.path(); }

 private:
  GameReplayCheck check_;
  VerifyLimits limits_;
  MemoryScratch scratch_;
};

}  // namespace board
