#pragma once
// The network's makers for a platform: the HTTPS fetcher of remote values and the global
// board's client and reader.
#include "services/PlatformMakers.h"

namespace svc {

void AddNetworkMakers(PlatformMakers& makers);

}  // namespace svc
