#include "PlayPages.h"

#include <filesystem>

#include "engine/core/SafeFile.h"

namespace board {
namespace {

constexpr std::size_t kMaxFileBytes = 64u << 20;

std::string MimeOf(const std::string& name) {
  auto ends = [&](const char* tail) { return name.ends_with(tail); };
  if (ends(".html")) return "text/html; charset=utf-8";
  if (ends(".js")) return "text/javascript";
  if (ends(".wasm")) return "application/wasm";
  if (ends(".css")) return "text/css";
  if (ends(".png")) return "image/png";
  return "application/octet-stream";
}

// Only a plain name of the folder: no way up or into another folder.
bool PlainName(const std::string& name) {
  if (name.empty() || name[0] == '.') return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_') return false;
  return true;
}

void IsolationHeaders(HttpResponse& res) {
  // Threads need SharedArrayBuffer, which needs a cross-origin isolated page.
  res.headers.push_back({"Cross-Origin-Opener-Policy", "same-origin"});
  res.headers.push_back({"Cross-Origin-Embedder-Policy", "require-corp"});
  // The page, its script and its wasm change together on a new build: always ask.
  res.headers.push_back({"Cache-Control", "no-cache"});
}

}  // namespace

PlayPages::PlayPages(const std::string& webDir) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(webDir, ec)) {
    const std::string name = entry.path().filename().string();
    if (!PlainName(name) || !entry.is_regular_file(ec)) continue;
    std::string bytes, why;
    if (eng::SafeFile::ReadCapped(entry.path(), kMaxFileBytes, bytes, why) == eng::SafeFile::Read::Ok)
      files_[name] = std::move(bytes);
  }
  if (!ok()) files_.clear();
}

std::optional<HttpResponse> PlayPages::Serve(const HttpRequest& req) const {
  if (req.path == "/play") return HttpResponse{302, "text/plain", "", {{"Location", "/play/"}}};
  if (req.path.rfind("/play/", 0) != 0) return std::nullopt;
  std::string name = req.path.substr(6);
  if (name.empty()) name = "index.html";
  auto file = files_.find(name);
  if (!PlainName(name) || file == files_.end() || name.ends_with(".gz"))
    return HttpResponse{404, "application/json", R"({"error":"no such file"})", {}};
  HttpResponse res{200, MimeOf(name), file->second, {}};
  // The wasm and the packed assets are most of the download: their .gz twins (made by
  // the web build) go to a browser that takes gzip.
  if (req.acceptEncoding.find("gzip") != std::string::npos)
    if (auto gz = files_.find(name + ".gz"); gz != files_.end()) {
      res.body = gz->second;
      res.headers.push_back({"Content-Encoding", "gzip"});
    }
  IsolationHeaders(res);
  return res;
}

}  // namespace board
