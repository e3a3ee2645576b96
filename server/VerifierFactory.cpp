#include "VerifierFactory.h"

#include "TallyReplay.h"

namespace board {

std::unique_ptr<RunVerifier> MakeVerifier(const std::string& name, const std::string& build) {
  // The game's own re-simulation joins here as "game" once its replay reader is in the
  // tree: a RunVerifier that decodes the game's replay and steps the headless engine.
  if (name == "tally") return std::make_unique<TallyVerifier>(build);
  return nullptr;
}

}  // namespace board
