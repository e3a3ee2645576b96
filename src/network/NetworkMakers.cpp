/*
 * Fills in the three network factories of a PlatformMakers; each call of one builds a new object
 * owned by the caller, and nothing is created or sent while they are being registered.
 */
#include "network/NetworkMakers.h"

#include "network/HttpBoardClient.h"
#include "network/HttpBoardReader.h"
#include "network/HttpsFetcher.h"

namespace svc {

void AddNetworkMakers(PlatformMakers& makers) {
  makers.fetcher = [] { return std::make_unique<HttpsFetcher>(); };
  makers.boardClient = [](BoardClientOptions options, PlayerIdentity identity) {
    return std::make_unique<HttpBoardClient>(std::move(options), std::move(identity));
  };
  makers.boardReader = [](std::string url, std::string playerId, std::string board, long timeoutMs) {
    return std::make_unique<HttpBoardReader>(std::move(url), std::move(playerId), std::move(board), timeoutMs);
  };
}

}  // namespace svc
