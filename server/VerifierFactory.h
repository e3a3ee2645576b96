#pragma once
// Makes the verifier a worker or server uses, by name (the --verifier option).
#include <memory>
#include <string>

#include "RunVerifier.h"

namespace board {

// Null for an unknown name.
std::unique_ptr<RunVerifier> MakeVerifier(const std::string& name, const std::string& build);

}  // namespace board
