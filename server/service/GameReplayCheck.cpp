#include "GameReplayCheck.h"

#include <algorithm>

#include "replay/ReplayBounds.h"
#include "replay/ReplayFormat.h"
#include "replay/SimulationId.h"

namespace board {

GameReplayCheck::GameReplayCheck() : simulations_{replay::kSimulationId} {}

std::string GameReplayCheck::BuildVersion() const {
  std::string ids;
  for (const std::string& id : simulations_) ids += (ids.empty() ? "" : ",") + id;
  return "simulation " + ids;
}

VerifyResult GameReplayCheck::Inspect(std::span<const std::uint8_t> bytes) {
  replay::DecodeResult decoded = replay::DecodeReplay(bytes);
  if (!decoded.replay) return {VerifyOutcome::BadFile, 0, decoded.error};
  const replay::Replay& r = *decoded.replay;
  if (std::find(simulations_.begin(), simulations_.end(), r.simulation) == simulations_.end())
    return {VerifyOutcome::ForeignVersion, 0,
            "replay recorded by simulation " + r.simulation + ", this board verifies " + BuildVersion()};
  if (r.score < 0) return {VerifyOutcome::BadFile, 0, "negative score"};
  if (std::string why = replay::ImpossibleReplay(r); !why.empty()) return {VerifyOutcome::Impossible, 0, why};
  return {VerifyOutcome::Reproduced, 0, {}};
}

std::string GameReplayCheck::Fingerprint(std::span<const std::uint8_t> bytes, const std::string&) {
  replay::DecodeResult decoded = replay::DecodeReplay(bytes);
  if (!decoded.replay) return RunInspector::Fingerprint(bytes, {});
  decoded.replay->player.clear();
  return RunInspector::Fingerprint(replay::EncodeReplay(*decoded.replay), {});
}

std::string GameReplayCheck::ClaimProblem(std::span<const std::uint8_t> bytes, const std::string& player) {
  replay::DecodeResult decoded = replay::DecodeReplay(bytes);
  if (decoded.replay && !decoded.replay->player.empty() && decoded.replay->player != player)
    return "the replay was played by another player";
  return {};
}

}  // namespace board
