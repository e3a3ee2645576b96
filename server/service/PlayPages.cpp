#include "PlayPages.h"

#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace board {
namespace {

void IsolationHeaders(httplib::Response& res) {
  // Threads need SharedArrayBuffer, which needs a cross-origin isolated page.
  res.set_header("Cross-Origin-Opener-Policy", "same-origin");
  res.set_header("Cross-Origin-Embedder-Policy", "require-corp");
  // The page, its script and its wasm change together on a new build: always ask.
  res.set_header("Cache-Control", "no-cache");
}

}  // namespace

bool MountPlay(httplib::Server& server, const std::string& webDir) {
  if (!std::filesystem::is_regular_file(std::filesystem::path(webDir) / "index.html")) return false;
  server.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
  server.set_file_extension_and_mimetype_mapping("data", "application/octet-stream");
  server.set_file_extension_and_mimetype_mapping("js", "text/javascript");
  server.set_file_request_handler([](const httplib::Request& req, httplib::Response& res) {
    if (req.path.rfind("/play", 0) == 0) IsolationHeaders(res);
  });
  // The wasm and the packed assets are most of the download and the server compresses
  // only text: their .gz twins (scripts/web-build) go to a browser that takes gzip.
  server.set_pre_routing_handler([webDir](const httplib::Request& req, httplib::Response& res) {
    const bool wasm = req.path == "/play/index.wasm";
    if ((!wasm && req.path != "/play/index.data") || req.method != "GET" ||
        req.get_header_value("Accept-Encoding").find("gzip") == std::string::npos)
      return httplib::Server::HandlerResponse::Unhandled;
    std::ifstream in(webDir + req.path.substr(5) + ".gz", std::ios::binary);
    if (!in) return httplib::Server::HandlerResponse::Unhandled;
    std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    res.set_content(std::move(body), wasm ? "application/wasm" : "application/octet-stream");
    res.set_header("Content-Encoding", "gzip");
    IsolationHeaders(res);
    return httplib::Server::HandlerResponse::Handled;
  });
  // /play itself goes to the page, so its relative addresses resolve under /play/ (the
  // mount is /play/ so that /play reaches this handler).
  server.Get("/play", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/play/"); });
  return server.set_mount_point("/play/", webDir);
}

}  // namespace board
