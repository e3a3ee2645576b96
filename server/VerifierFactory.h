#pragma once
// Makes the verifier a worker uses, or the check an HTTP service uses, by name (the
// --verifier option).
#include <memory>
#include <string>
#include <vector>

#include "RunVerifier.h"

namespace board {

// Null for an unknown name.
std::unique_ptr<RunVerifier> MakeVerifier(const std::string& name, const std::string& build);
// The service's half: for "game" the replay's decoding alone, no session ever made.
// It accepts the game's replays of the given simulation ids.
std::unique_ptr<RunInspector> MakeInspector(const std::string& name, const std::string& build,
                                            const std::vector<std::string>& simulations);

}  // namespace board
