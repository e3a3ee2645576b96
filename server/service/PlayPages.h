#pragma once
// The browser build (make web) served at /play: the wasm with its own MIME type, the
// isolation headers that give the page its threads, and caching that never serves a
// page against an older .wasm. The files are read once, at start: a new build is served
// after a restart.
#include <map>
#include <optional>
#include <string>

#include "HttpFront.h"

namespace board {

class PlayPages {
 public:
  // Empty (ok() false) when the folder holds no index.html.
  explicit PlayPages(const std::string& webDir);
  bool ok() const { return files_.count("index.html") > 0; }
  // The answer for a path under /play; nullopt for any other path.
  std::optional<HttpResponse> Serve(const HttpRequest& req) const;

 private:
  std::map<std::string, std::string> files_;  // by plain file name
};

}  // namespace board
