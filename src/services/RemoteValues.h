#pragma once
// The remote configuration service: values from one document (see RemoteDocument.h).
//
// Where the values come from, strongest first:
// 1. a file loaded with LoadFile (the --remote-config option): once loaded it stays for
//    the launch; later fetches and the cache no longer change the values.
// 2. the last document fetched with StartFetch/Poll in this launch (a RemoteValues made
//    without a fetcher fails every fetch with one log line).
// 3. the cached copy of the last good fetch in the data folder, read at construction.
// 4. nothing: every read gives the caller's default.
// A good fetch is cached even while a file is in use, so the next launch has it.
// A document that is not valid is rejected whole with one log line; the values in use
// stay. LoadDocument replaces the values directly (the owner asked for it).
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "services/RemoteConfig.h"
#include "services/RemoteDocument.h"
#include "services/RemoteFetcher.h"

namespace svc {

enum class RemoteSource { Defaults, Document, Cache, Fetch, File };
enum class FetchState { Idle, Running, Succeeded, Failed };

class RemoteValues : public RemoteConfig {
 public:
  static constexpr const char* kCacheFileName = "remote-config.json";
  static constexpr long kDefaultFetchTimeoutMs = 10000;
  static constexpr size_t kDefaultMaxBodyBytes = 256 * 1024;

  // An empty folder means no cache. The cache, when valid, supplies the first values.
  explicit RemoteValues(std::filesystem::path dataDir, std::unique_ptr<RemoteFetcher> fetcher = nullptr);

  bool LoadDocument(std::string_view text);
  bool LoadFile(const std::filesystem::path& path);
  bool LoadCache();

  // Begins a GET of the document; one at a time, a new start drops the running one.
  void StartFetch(const std::string& url);
  // Once a frame: advances the fetch without waiting and applies its result.
  void Poll();
  FetchState Fetch() const { return fetchState_; }
  void SetFetchTimeoutMs(long ms) { fetchTimeoutMs_ = ms; }
  void SetMaxBodyBytes(size_t bytes) { maxBodyBytes_ = bytes; }

  RemoteSource Source() const { return source_; }
  std::filesystem::path CachePath() const { return cachePath_; }

  bool HasKey(std::string_view key) const override;
  int GetInt(std::string_view key, int def) const override;
  float GetFloat(std::string_view key, float def) const override;
  std::string GetString(std::string_view key, std::string_view def) const override;
  std::string GetString(std::string_view key) const override;

 private:
  bool Accept(std::string_view text, RemoteSource source, const std::string& origin);
  void ApplyFetched(const FetchResult& result);

  std::filesystem::path cachePath_;
  RemoteDocument values_;
  RemoteSource source_ = RemoteSource::Defaults;
  std::unique_ptr<RemoteFetcher> fetcher_;
  std::string fetchUrl_;
  FetchState fetchState_ = FetchState::Idle;
  long fetchTimeoutMs_ = kDefaultFetchTimeoutMs;
  size_t maxBodyBytes_ = kDefaultMaxBodyBytes;
};

}  // namespace svc
