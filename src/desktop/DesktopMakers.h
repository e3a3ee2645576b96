#pragma once
// The desktop's maker for a platform: notifications shown by the desktop's notification
// server on the session bus of the environment.
#include "services/PlatformMakers.h"

namespace svc {

void AddDesktopMakers(PlatformMakers& makers);

}  // namespace svc
