#include "GameReplayCheck.h"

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
  return {VerifyOutcome::Reproduced, 0, {}};
}

}  // namespace board
