#pragma once
// The page's network and notifications for the platform (services/PlatformMakers.h):
// requests through fetch (the remote values, the board's queue and reader), due
// notifications through the Notifications API.
#include "services/PlatformMakers.h"

namespace brinewick::web {

svc::PlatformMakers PageMakers();

}  // namespace brinewick::web
