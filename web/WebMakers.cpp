/*
 * Fills a table of factories that main installs before it makes the game; the lambdas capture
 * nothing, so the table can be returned and called later without dangling.
 */
#include "WebMakers.h"

#include "FetchRequester.h"
#include "PageNotifications.h"
#include "services/FetchedBoardReader.h"
#include "services/QueuedBoardClient.h"

namespace brinewick::web {

svc::PlatformMakers PageMakers() {
  svc::PlatformMakers makers;
  makers.fetcher = [] { return std::make_unique<FetchRequester>(); };
  makers.boardClient = [](svc::BoardClientOptions options, svc::PlayerIdentity identity) {
    return std::make_unique<svc::QueuedBoardClient>(std::move(options), std::move(identity),
                                                    std::make_unique<FetchRequester>());
  };
  makers.boardReader = [](std::string url, std::string playerId, std::string board, long timeoutMs) {
    // Passes a factory where the board client gets one finished requester, so the reader can make
    // its own.
    return std::make_unique<svc::FetchedBoardReader>(std::move(url), std::move(playerId), std::move(board),
                                                     timeoutMs, [] { return std::make_unique<FetchRequester>(); });
  };
  // The string argument is dropped: the page's display is built without one.
  makers.notificationDisplay = [](std::string) { return std::make_unique<PageNotifications>(); };
  return makers;
}

}  // namespace brinewick::web
