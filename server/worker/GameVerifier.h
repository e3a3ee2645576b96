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
