#pragma once
// The game's replays as the HTTP service takes them: decoded (replay/ReplayFormat.h) and
// their build compared with this one's, nothing simulated. The workers' GameVerifier
// makes the same check before it plays a run.
#include "RunVerifier.h"

namespace board {

class GameReplayCheck final : public RunInspector {
 public:
  VerifyResult Inspect(std::span<const std::uint8_t> replay) override;
  std::string BuildVersion() const override { return BRINEWICK_VERSION; }
  // The run without the player it names: whoever signs or stamps it, it is the same run.
  std::string Fingerprint(std::span<const std::uint8_t> replay, const std::string& player) override;
  std::string ClaimProblem(std::span<const std::uint8_t> replay, const std::string& player) override;
};

}  // namespace board
