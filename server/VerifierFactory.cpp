#include "VerifierFactory.h"

#include "GameReplayCheck.h"
#include "GameVerifier.h"
#include "TallyReplay.h"

namespace board {

std::unique_ptr<RunVerifier> MakeVerifier(const std::string& name, const std::string& build, VerifyLimits limits) {
  // The game's re-simulation can only replay this build's runs, whatever --build says.
  if (name == "game") return build == BRINEWICK_VERSION ? std::make_unique<GameVerifier>(limits) : nullptr;
  if (name == "tally") return std::make_unique<TallyVerifier>(build);
  return nullptr;
}

std::unique_ptr<RunInspector> MakeInspector(const std::string& name, const std::string& build) {
  if (name == "game") return build == BRINEWICK_VERSION ? std::make_unique<GameReplayCheck>() : nullptr;
  if (name == "tally") return std::make_unique<TallyVerifier>(build);
  return nullptr;
}

}  // namespace board
