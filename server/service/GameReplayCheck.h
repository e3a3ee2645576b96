#pragma once
// The game's replays as the HTTP service takes them: decoded (replay/ReplayFormat.h) and
// their simulation id looked up among those this board has verifiers for, nothing simulated. The workers' GameVerifier
// makes the same check before it plays a run.
#include <string>
#include <vector>

#include "RunVerifier.h"

namespace board {

class GameReplayCheck final : public RunInspector {
 public:
  // The simulation ids accepted; by default this build's own.
  GameReplayCheck();
  explicit GameReplayCheck(std::vector<std::string> simulations) : simulations_(std::move(simulations)) {}
  VerifyResult Inspect(std::span<const std::uint8_t> replay) override;
  // "simulation A,B": what /healthz and the page show.
  std::string BuildVersion() const override;
  // The run without the player it names: whoever signs or stamps it, it is the same run.
  // A daily run of fewer than kOwnRunTaps taps keeps its sender (DailyRules.h).
  std::string Fingerprint(std::span<const std::uint8_t> replay, const std::string& player) override;
  std::string ClaimProblem(std::span<const std::uint8_t> replay, const std::string& player) override;
  std::string DayProblem(std::span<const std::uint8_t> replay, const std::string& day, std::uint64_t seed) override;
  RunFacts Facts(std::span<const std::uint8_t> replay) override;

 private:
  std::vector<std::string> simulations_;
};

}  // namespace board
