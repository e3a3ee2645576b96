#pragma once
// HTTP in the page: the browser's fetch, one request at a time, polled once a frame
// (services/RemoteFetcher.h). The page's own origin serves the board (/play), so its
// requests need no CORS; a time-out aborts the request.
#include <optional>

#include "services/RemoteFetcher.h"

namespace brinewick::web {

class FetchRequester final : public svc::RemoteFetcher {
 public:
  FetchRequester() = default;
  ~FetchRequester() override { Cancel(); }
  FetchRequester(const FetchRequester&) = delete;
  FetchRequester& operator=(const FetchRequester&) = delete;

  void Send(const svc::FetchRequest& request) override;
  std::optional<svc::FetchResult> Poll() override;
  bool Busy() const override { return id_ != 0; }
  void Cancel() override;

 private:
  int id_ = 0;  // the page's handle of the request running; 0: none
};

}  // namespace brinewick::web
