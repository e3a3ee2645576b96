#pragma once
// Makers of the platform's services that need the network (libcurl) or the desktop's
// session bus (libdbus), which this library does not link. A front end fills them from
// network/NetworkMakers.h and desktop/DesktopMakers.h; a maker left empty means the
// platform goes without: remote values are not fetched, there is no global board, due
// notifications are shown nowhere. The game runs the same either way.
#include <functional>
#include <memory>
#include <string>

#include "services/BoardClient.h"
#include "services/BoardReader.h"
#include "services/NotificationDisplay.h"
#include "services/PlayerIdentity.h"
#include "services/RemoteFetcher.h"

namespace svc {

struct PlatformMakers {
  std::function<std::unique_ptr<RemoteFetcher>()> fetcher;
  std::function<std::unique_ptr<BoardClient>(BoardClientOptions, PlayerIdentity)> boardClient;
  std::function<std::unique_ptr<BoardReader>(std::string url, std::string playerId, std::string board,
                                             long timeoutMs)>
      boardReader;
  std::function<std::unique_ptr<NotificationDisplay>(std::string appName)> notificationDisplay;
};

}  // namespace svc
