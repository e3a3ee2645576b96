/*
 * Maps "game" and "tally" to implementations: a worker gets a RunVerifier, a service a
 * RunInspector, and TallyVerifier fills both roles.
 */
#include "VerifierFactory.h"

#include "GameReplayCheck.h"
#include "GameVerifier.h"
#include "TallyReplay.h"

namespace board {

std::unique_ptr<RunVerifier> MakeVerifier(const std::string& name, const std::string& build) {
  // The game's re-simulation replays this build's simulation's runs, whatever the version.
  if (name == "game") return std::make_unique<GameVerifier>();
  if (name == "tally") return std::make_unique<TallyVerifier>(build);
  return nullptr;
}

// Each name uses one argument: "game" takes the simulation ids, "tally" the build.
std::unique_ptr<RunInspector> MakeInspector(const std::string& name, const std::string& build,
                                            const std::vector<std::string>& simulations) {
  if (name == "game") return std::make_unique<GameReplayCheck>(simulations);
  if (name == "tally") return std::make_unique<TallyVerifier>(build);
  return nullptr;
}

}  // namespace board
