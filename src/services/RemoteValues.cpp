/*
 * Keeps one RemoteDocument in use and decides which source may replace it. Text from a caller, a
 * file, the cache or a fetch is checked by Validate before values_ and source_ change together, so
 * a rejected one leaves both alone. StartFetch hands the address to the fetcher, Poll picks up the
 * ended transfer, and ApplyFetched caches its body and, unless a file is in use, applies it. The
 * getters pass straight through to the current document.
 */
#include "services/RemoteValues.h"

#include <optional>
#include <system_error>

#include "engine/core/FailureLog.h"
#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"

namespace svc {
namespace fs = std::filesystem;
namespace {

// Saved documents are read whole only below the cap a fetch is held to.
std::optional<std::string> ReadCapped(const fs::path& path, size_t maxBytes, std::string& why) {
  std::string text;
  if (eng::SafeFile::ReadCapped(path, maxBytes, text, why) != eng::SafeFile::Read::Ok) {
    // Callers append why directly after the quoted path, so the colon is added only when there is
    // a reason to show.
    if (!why.empty()) why = ": " + why;
    return std::nullopt;
  }
  return text;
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

RemoteValues::RemoteValues(fs::path dataDir, std::unique_ptr<RemoteFetcher> fetcher) : fetcher_(std::move(fetcher)) {
  if (!dataDir.empty()) cachePath_ = dataDir / kCacheFileName;
  if (!cachePath_.empty()) eng::SafeFile::RemoveStaleTemps(cachePath_);
  // Runs with the default size cap, as SetMaxBodyBytes can only be called once the object exists.
  LoadCache();
}

bool RemoteValues::LoadDocument(std::string_view text) {
  std::optional<RemoteDocument> document = Validate(text, "document");
  if (!document) return false;
  // Replacing the document also replaces its record of reported keys, so an unusable value in the
  // new one is logged afresh.
  values_ = std::move(*document);
  // The source is no longer File, so a later good fetch may replace these values, even when a file
  // was loaded before.
  source_ = RemoteSource::Document;
  return true;
}

bool RemoteValues::LoadFile(const fs::path& path) {
  std::string why;
  std::optional<std::string> text = ReadCapped(path, maxBodyBytes_, why);
  if (!text) {
    eng::Log::Warning("remote values: cannot read '" + path.string() + "'" + why);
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
  // symlink_status looks at the link itself, so a dangling link still counts as present and goes
  // on to ReadCapped instead of passing for an absent cache.
  if (!fs::exists(fs::symlink_status(cachePath_, ec))) return false;  // nothing fetched yet: not a problem
  std::string why;
  std::optional<std::string> text = ReadCapped(cachePath_, maxBodyBytes_, why);
  if (!text) {
    eng::Log::Warning("remote values: cannot read the cache '" + cachePath_.string() + "'" + why);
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
  if (!fetcher_) {
    // Takes the same path as a failed transfer, so the state becomes Failed and the log line is
    // written before StartFetch returns.
    ApplyFetched({false, 0, {}, "no fetcher in this process"});
    return;
  }
  fetchState_ = FetchState::Running;
  fetcher_->Start(url, fetchTimeoutMs_, maxBodyBytes_);
}

void RemoteValues::Poll() {
  if (!fetcher_) return;
  if (std::optional<FetchResult> result = fetcher_->Poll()) ApplyFetched(*result);
}

void RemoteValues::ApplyFetched(const FetchResult& result) {
  // Set first so that the returns for a failed transfer and for a rejected reply both leave the
  // state at Failed.
  fetchState_ = FetchState::Failed;
  if (!result.ok) {
    eng::Log::Warning("remote values: fetch of " + fetchUrl_ + " failed: " + result.error +
                      "; keeping the values of " + SourceName(source_));
    return;
  }
  std::optional<RemoteDocument> document = Validate(result.body, "the reply of " + fetchUrl_);
  if (!document) return;
  fetchState_ = FetchState::Succeeded;
  std::string why;
  // A cache write that fails is only logged: the fetch stays Succeeded and its values still go on
  // to the steps below. The reply's own text is stored, and LoadCache validates it again when it
  // reads it.
  if (!cachePath_.empty()) {
    const std::string failed = "remote values: cannot write the cache '" + cachePath_.string() + "'";
    if (eng::SafeFile::Replace(cachePath_, result.body, why))
      eng::FailureLog::Cleared(failed, "remote values: writing the cache '" + cachePath_.string() + "'");
    else
      eng::FailureLog::Failed(eng::LogLevel::Warning, failed, why);
  }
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
  // A missing key and a stored empty string look alike here; HasKey tells them apart.
  return values_.GetString(key, {});
}

}  // namespace svc
