/*
 * Stores a maker that builds a DesktopNotifier with no bus address, so the environment's session
 * bus is used.
 */
#include "desktop/DesktopMakers.h"

#include "desktop/DesktopNotifier.h"

namespace svc {

void AddDesktopMakers(PlatformMakers& makers) {
  makers.notificationDisplay = [](std::string appName) {
    return std::make_unique<DesktopNotifier>(std::move(appName), std::string());
  };
}

}  // namespace svc
