#pragma once
// The preferences store on disk: one file in the data folder, key names and values
// sealed with XChaCha20-Poly1305 under a key derived (BLAKE2b) from a key text and a salt.
//
// Rules:
// - Save writes a temporary file of its own (SafeFile), flushes it, keeps the current file as the previous
//   generation, renames the temporary file into place and flushes the folder. A save
//   killed at any moment leaves the old or the new generation readable.
// - A file that fails to open (damaged, truncated, edited, another key) is renamed to
//   "<name>.damaged-<unixtime>" with one error line, never overwritten or deleted; the
//   previous generation is used, or else an empty store.
// - Reads are map lookups: the whole store lives in memory.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "services/PrefsFileFormat.h"
#include "services/PrefsStore.h"

namespace svc {

class EncryptedPrefsStore final : public PrefsStore {
 public:
  static constexpr std::string_view kDefaultKeyText = "Xq7rT2mVb9LcW4zHs1NpK8dFj3GyE6uA";
  static constexpr std::string_view kDefaultSalt = "q8#Lw2!zR5^tY1&kP";
  static constexpr std::string_view kFileName = "prefs.bin";
  // A store holds a few hundred short values; anything bigger is no store of ours.
  static constexpr std::size_t kMaxFileBytes = 4 << 20;
  static_assert(kDefaultKeyText.size() == 32);
  static_assert(kDefaultSalt.size() == 17);

  // Opens (creating the folder if needed) and loads the store of `folder`.
  explicit EncryptedPrefsStore(std::filesystem::path folder,
                               std::string_view keyText = kDefaultKeyText,
                               std::string_view salt = kDefaultSalt);
  ~EncryptedPrefsStore() override;
  EncryptedPrefsStore(const EncryptedPrefsStore&) = delete;
  EncryptedPrefsStore& operator=(const EncryptedPrefsStore&) = delete;

  bool HasKey(std::string_view key) const override;
  std::optional<PrefsType> TypeOf(std::string_view key) const override;

  int GetInt(std::string_view key, int def = 0) const override;
  bool GetBool(std::string_view key, bool def = false) const override;
  std::string GetString(std::string_view key, std::string_view def = {}) const override;

  void SetInt(std::string_view key, int value) override;
  void SetBool(std::string_view key, bool value) override;
  void SetString(std::string_view key, std::string_view value) override;

  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

  bool Save() override;

  std::vector<std::string> Keys() const override;

  std::filesystem::path CurrentPath() const { return folder_ / kFileName; }
  std::filesystem::path PreviousPath() const {
    return folder_ / (std::string(kFileName) + ".prev");
  }
  // Generation of the file the values came from (0 for a fresh store); each save adds one.
  std::uint64_t Generation() const { return generation_; }

 private:
  enum class FileState { Missing, Damaged, Ok };
  // Loads the file into the map when it opens; moves it aside when it is damaged.
  FileState LoadFile(const std::filesystem::path& path);
  bool MoveAside(const std::filesystem::path& path, const std::string& why);
  // Renames the current file to the previous generation's name.
  void KeepAsPrevious();
  void Put(std::string_view key, PrefsValue value);
  template <class T>
  const T* Find(std::string_view key) const;

  std::filesystem::path folder_;
  PrefsKey key_{};
  bool ready_ = false;
  PrefsMap values_;
  std::uint64_t generation_ = 0;
  // Damaged files whose move aside failed: Save must not replace them.
  std::vector<std::filesystem::path> stuck_;
};

}  // namespace svc
