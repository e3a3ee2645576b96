#include "GameReplayCheck.h"

#include "ReplayBounds.h"
#include "replay/ReplayFormat.h"

namespace board {

VerifyResult GameReplayCheck::Inspect(std::span<const std::uint8_t> bytes) {
  replay::DecodeResult decoded = replay::DecodeReplay(bytes);
  if (!decoded.replay) return {VerifyOutcome::BadFile, 0, decoded.error};
  const replay::Replay& r = *decoded.replay;
  if (r.build != BRINEWICK_VERSION)
    return {VerifyOutcome::ForeignVersion, 0,
            "replay recorded by build " + r.build + ", this board verifies build " + BRINEWICK_VERSION};
  if (r.score < 0) return {VerifyOutcome::BadFile, 0, "negative score"};
  if (std::string why = ImpossibleReplay(r); !why.empty()) return {VerifyOutcome::Impossible, 0, why};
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
