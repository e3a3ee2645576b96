#pragma once
// The global board's sender over libcurl: the queue of services/QueuedBoardClient.h with
// its POSTs made by HttpsFetcher (the rules are in services/BoardClient.h).
#include <memory>

#include "network/HttpsFetcher.h"
#include "services/QueuedBoardClient.h"

namespace svc {

class HttpBoardClient final : public QueuedBoardClient {
 public:
  HttpBoardClient(BoardClientOptions options, PlayerIdentity identity)
      : QueuedBoardClient(std::move(options), std::move(identity), std::make_unique<HttpsFetcher>()) {}
};

}  // namespace svc
