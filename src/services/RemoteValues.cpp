#include "services/RemoteValues.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"

namespace svc {
namespace fs = std::filesystem;
namespace {

std::optional<std::string> ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

// Temp file, flushed to disk, then renamed over the old one: a crash leaves either the
// old cache or the new one, never half of one.
bool WriteAtomically(const fs::path& path, std::string_view text) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  const fs::path temp = path.string() + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += size_t(n);
  }
  const bool flushed = written == text.size() && ::fsync(fd) == 0;
  if (::close(fd) != 0 || !flushed) {
    fs::remove(temp, ec);
    return false;
  }
  fs::rename(temp, path, ec);
  if (ec) fs::remove(temp, ec);
  return !ec;
}

const char* SourceName(RemoteSource source) {
  switch (source) {
    case RemoteSource::Document: return "a document";
    case RemoteSource::Cache: return "the cache";
    case RemoteSource::Fetch: return "the fetch";
    case RemoteSource::File: return "the file";
    default: return "defaults";
  }
}

// The document, or one log line saying why it was turned down.
std::optional<RemoteDocument> Validate(std::string_view text, const std::string& origin) {
  std::string error;
  std::optional<RemoteDocument> document = RemoteDocument::Parse(text, error);
  if (!document)
    eng::Log::Warning("remote values: rejected " + origin + ": " + error +
                      "; keeping the current values");
  return document;
}

}  // namespace

RemoteValues::RemoteValues(fs::path dataDir) {
  if (!dataDir.empty()) cachePath_ = dataDir / kCacheFileName;
  LoadCache();
}

bool RemoteValues::LoadDocument(std::string_view text) {
  std::optional<RemoteDocument> document = Validate(text, "document");
  if (!document) return false;
  values_ = std::move(*document);
  source_ = RemoteSource::Document;
  return true;
}

bool RemoteValues::LoadFile(const fs::path& path) {
  std::optional<std::string> text = ReadWholeFile(path);
  if (!text) {
    eng::Log::Warning("remote values: cannot read '" + path.string() + "'");
    return false;
  }
  std::optional<RemoteDocument> document = Validate(*text, "'" + path.string() + "'");
  if (!document) return false;
  values_ = std::move(*document);
  source_ = RemoteSource::File;
  eng::Log::Info("remote values: " + std::to_string(values_.Size()) + " values from '" +
                 path.string() + "'");
  return true;
}

bool RemoteValues::LoadCache() {
  if (cachePath_.empty() || source_ == RemoteSource::File) return false;
  std::error_code ec;
  if (!fs::exists(cachePath_, ec)) return false;  // nothing fetched yet: not a problem
  std::optional<std::string> text = ReadWholeFile(cachePath_);
  if (!text) {
    eng::Log::Warning("remote values: cannot read the cache '" + cachePath_.string() + "'");
    return false;
  }
  std::optional<RemoteDocument> document =
      Validate(*text, "the cache '" + cachePath_.string() + "'");
  if (!document) return false;
  values_ = std::move(*document);
  source_ = RemoteSource::Cache;
  eng::Log::Info("remote values: " + std::to_string(values_.Size()) + " values from the cache");
  return true;
}

void RemoteValues::StartFetch(const std::string& url) {
  fetchUrl_ = url;
  fetchState_ = FetchState::Running;
  fetcher_.Start(url, fetchTimeoutMs_, maxBodyBytes_);
}

void RemoteValues::Poll() {
  if (std::optional<FetchResult> result = fetcher_.Poll()) ApplyFetched(*result);
}

void RemoteValues::ApplyFetched(const FetchResult& result) {
  fetchState_ = FetchState::Failed;
  if (!result.ok) {
    eng::Log::Warning("remote values: fetch of " + fetchUrl_ + " failed: " + result.error +
                      "; keeping the values of " + SourceName(source_));
    return;
  }
  std::optional<RemoteDocument> document = Validate(result.body, "the reply of " + fetchUrl_);
  if (!document) return;
  fetchState_ = FetchState::Succeeded;
  if (!cachePath_.empty() && !WriteAtomically(cachePath_, result.body))
    eng::Log::Warning("remote values: cannot write the cache '" + cachePath_.string() + "'");
  if (source_ == RemoteSource::File) {
    eng::Log::Info("remote values: fetched document cached; the file stays in use");
    return;
  }
  values_ = std::move(*document);
  source_ = RemoteSource::Fetch;
  eng::Log::Info("remote values: " + std::to_string(values_.Size()) + " values from " + fetchUrl_);
}

bool RemoteValues::HasKey(std::string_view key) const { return values_.HasKey(key); }

int RemoteValues::GetInt(std::string_view key, int def) const { return values_.GetInt(key, def); }

float RemoteValues::GetFloat(std::string_view key, float def) const {
  return values_.GetFloat(key, def);
}

std::string RemoteValues::GetString(std::string_view key, std::string_view def) const {
  return values_.GetString(key, def);
}

std::string RemoteValues::GetString(std::string_view key) const {
  return values_.GetString(key, {});
}

}  // namespace svc
