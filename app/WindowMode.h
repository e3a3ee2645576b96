#pragma once
#include <string>

#include "Options.h"

namespace brinewick {

// The game in its window: boots a session and plays it until the window closes.
int RunWindowMode(const Options& options, const std::string& dataDir);

}  // namespace brinewick
