#pragma once
// Builds the real platform services of one run from the settings.
#include <memory>
#include <string>

#include "services/Platform.h"

namespace eng {
class Settings;
}

namespace brinewick {

std::unique_ptr<svc::Platform> MakePlatform(const std::string& dataDir, const eng::Settings& settings);

}  // namespace brinewick
