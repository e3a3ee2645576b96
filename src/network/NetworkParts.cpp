/*
 * Sets the fetcher, board client and board reader factories of a PlatformParts to the libcurl
 * classes; the objects are built only when a factory is called, and each caller owns its result.
 */
#include "network/NetworkParts.h"

#include "network/HttpBoardClient.h"
#include "network/HttpBoardReader.h"
#include "network/HttpsFetcher.h"

namespace svc {

void AddNetworkParts(PlatformParts& parts) {
  parts.fetcher = [] { return std::make_unique<HttpsFetcher>(); };
  parts.boardClient = [](BoardClientOptions options, PlayerIdentity identity) {
    return std::make_unique<HttpBoardClient>(std::move(options), std::move(identity));
  };
  parts.boardReader = [](std::string url, std::string playerId, std::string board, long timeoutMs) {
    return std::make_unique<HttpBoardReader>(std::move(url), std::move(playerId), std::move(board), timeoutMs);
  };
}

}  // namespace svc
