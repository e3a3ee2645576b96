#pragma once
// The board's real verifier: the game's own replay, re-simulated headless by this build's
// engine (the same playback as `brinewick --verify`).
//
// Rules:
// - Inspect only decodes: any number of HTTP threads may call it at once.
// - Verify runs one simulation at a time per process: the game's scenes keep their
//   singletons in process-wide statics, so a second session on another thread would share
//   them. Workers scale as processes (`--worker`, any number), not as threads.
// - It replays this build's runs only: a replay of another build is ForeignVersion before
//   anything is simulated.
#include <string>

#include "RunVerifier.h"

namespace board {

class GameVerifier final : public RunVerifier {
 public:
  GameVerifier();
  VerifyResult Inspect(std::span<const std::uint8_t> replay) override;
  VerifyResult Verify(std::span<const std::uint8_t> replay) override;
  std::string BuildVersion() const override { return BRINEWICK_VERSION; }
};

}  // namespace board
