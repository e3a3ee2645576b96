#include "PlayPages.h"

#include <httplib.h>

#include <filesystem>

namespace board {

bool MountPlay(httplib::Server& server, const std::string& webDir) {
  if (!std::filesystem::is_regular_file(std::filesystem::path(webDir) / "index.html")) return false;
  server.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
  server.set_file_extension_and_mimetype_mapping("data", "application/octet-stream");
  server.set_file_extension_and_mimetype_mapping("js", "text/javascript");
  server.set_file_request_handler([](const httplib::Request& req, httplib::Response& res) {
    if (req.path.rfind("/play", 0) != 0) return;
    // Threads need SharedArrayBuffer, which needs a cross-origin isolated page.
    res.set_header("Cross-Origin-Opener-Policy", "same-origin");
    res.set_header("Cross-Origin-Embedder-Policy", "require-corp");
    // The page, its script and its wasm change together on a new build: always ask.
    res.set_header("Cache-Control", "no-cache");
  });
  // /play itself goes to the page, so its relative addresses resolve under /play/ (the
  // mount is /play/ so that /play reaches this handler).
  server.Get("/play", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/play/"); });
  return server.set_mount_point("/play/", webDir);
}

}  // namespace board
