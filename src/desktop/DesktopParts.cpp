/*
 * Gives the platform parts a function creating a DesktopNotifier on the environment's session bus.
 */
#include "desktop/DesktopParts.h"

#include "desktop/DesktopNotifier.h"

namespace svc {

void AddDesktopParts(PlatformParts& parts) {
  parts.notificationDisplay = [](std::string appName) {
    return std::make_unique<DesktopNotifier>(std::move(appName), std::string());
  };
}

}  // namespace svc
