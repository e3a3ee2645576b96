#pragma once
// The desktop's maker for a platform: notifications shown by the desktop's notification
// server on the session bus of the environment.
#include "services/PlatformParts.h"

namespace svc {

void AddDesktopParts(PlatformParts& parts);

}  // namespace svc
