#pragma once
// The board's real verifier: the game's own replay, re-simulated headless by this build's
// engine (the same playback as `brinewick --verify`).
//
// Rules:
// - Inspect only decodes (GameReplayCheck): any number of HTTP threads may call it at once.
// - Verify may be called from any number of threads, each simulation in a throwaway
//   session of its own. For now they still run one at a time (SimulationLock in
//   GameVerifier.cpp): the game's scenes keep their singletons in process-wide statics, so
//   two sessions on two threads would share them. That lock is the only thing that
//   serialises them.
// - It replays this build's runs only: a replay of another build is ForeignVersion before
//   anything is simulated.
#include <string>

#include "GameReplayCheck.h"
#include "RunVerifier.h"

namespace board {

class GameVerifier final : public RunVerifier {
 public:
  GameVerifier();
  VerifyResult Inspect(std::span<const std::uint8_t> replay) override { return check_.Inspect(replay); }
  VerifyResult Verify(std::span<const std::uint8_t> replay) override;
  std::string BuildVersion() const override { return check_.BuildVersion(); }

 private:
  GameReplayCheck check_;
};

}  // namespace board
