#pragma once
// The global board read over libcurl: services/FetchedBoardReader.h with its GETs made
// by HttpsFetcher (the rules are in services/BoardReader.h).
#include <memory>

#include "network/HttpsFetcher.h"
#include "services/FetchedBoardReader.h"

namespace svc {

class HttpBoardReader final : public FetchedBoardReader {
 public:
  HttpBoardReader(std::string url, std::string playerId, std::string board, long timeoutMs = 5000)
      : FetchedBoardReader(std::move(url), std::move(playerId), std::move(board), timeoutMs,
                           [] { return std::make_unique<HttpsFetcher>(); }) {}
};

}  // namespace svc
