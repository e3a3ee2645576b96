#pragma once
// Builds the real platform services of one run from the settings.
#include <memory>
#include <string>

#include "services/Platform.h"
#include "services/PlatformMakers.h"

namespace eng {
class Settings;
}

namespace brinewick {

std::unique_ptr<svc::Platform> MakePlatform(const std::string& dataDir, const eng::Settings& settings);

// The makers of what this library cannot make itself (the network's and the desktop's
// services), used by every platform made after. A front end installs them once, before
// its first session; a process that installs none (the board's workers) makes platforms
// without them.
void InstallPlatformMakers(svc::PlatformMakers makers);

}  // namespace brinewick
