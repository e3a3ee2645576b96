/*
 * Keeps preferences in a map and exchanges it with the disk as one sealed file. The constructor
 * derives the key and loads the current file, or failing that the previous one. Getters and
 * setters then touch only the map, and changes reach the disk only through Save, which seals the
 * whole map and keeps the file it replaces as the previous generation. Unreadable files go through
 * MoveAside; those it cannot move are listed in stuck_, which blocks saving.
 */
#include "services/EncryptedPrefsStore.h"

#include <sodium.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "engine/core/FailureLog.h"
#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"

namespace svc {
namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;


EncryptedPrefsStore::EncryptedPrefsStore(fs::path folder, std::string_view keyText,
                                         std::string_view salt)
    : folder_(std::move(folder)) {
  // sodium_init returns 1 when it has already run, so only a negative result is a failure.
  if (sodium_init() < 0) {
    eng::Log::Error("prefs: libsodium failed to start; preferences stay in memory only");
    return;
  }
  key_ = DerivePrefsKey(keyText, salt);
  // Set before the folder is created: if that fails, Save may still try, since it creates the
  // folder again.
  ready_ = true;

  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) {
    eng::Log::Error("prefs: cannot create the data folder " + folder_.string() + ": " +
                    ec.message());
    return;
  }
  eng::SafeFile::RemoveStaleTemps(CurrentPath());
  // A missing current file also leads to the previous one, because a save killed between its two
  // renames leaves only that. If neither loads, the store starts empty at generation 0.
  if (LoadFile(CurrentPath()) != FileState::Ok && LoadFile(PreviousPath()) == FileState::Ok) {
    eng::Log::Warning("prefs: using the previous generation (" + std::to_string(generation_) +
                      ")");
  }
}

// sodium_memzero is not optimised away as a plain memset may be. Unsaved changes are dropped here,
// not written.
EncryptedPrefsStore::~EncryptedPrefsStore() { sodium_memzero(key_.data(), key_.size()); }

EncryptedPrefsStore::FileState EncryptedPrefsStore::LoadFile(const fs::path& path) {
  std::string bytes, why;
  const eng::SafeFile::Read read = eng::SafeFile::ReadCapped(path, kMaxFileBytes, bytes, why);
  if (read == eng::SafeFile::Read::Missing) return FileState::Missing;
  // Stays empty both when the read fails and when unsealing does, so either way the file is
  // treated as damaged, with the reason in why.
  std::optional<PrefsContents> contents;
  if (read == eng::SafeFile::Read::Ok) contents = UnsealPrefs(Bytes(bytes.begin(), bytes.end()), key_, why);
  if (!contents) {
    MoveAside(path, why);
    return FileState::Damaged;
  }
  // The map is replaced only once the file has opened, so a damaged one leaves the values as they
  // were.
  values_ = std::move(contents->values);
  generation_ = contents->generation;
  return FileState::Ok;
}

bool EncryptedPrefsStore::MoveAside(const fs::path& path, const std::string& why) {
  const std::string base =
      path.filename().string() + ".damaged-" + std::to_string(std::time(nullptr));
  fs::path aside = path.parent_path() / base;
  std::error_code ec;
  // A second file damaged in the same second gets the suffix "-2", the next "-3", so an earlier
  // one is not overwritten.
  for (int n = 2; fs::exists(aside, ec); ++n) {
    aside = path.parent_path() / (base + "-" + std::to_string(n));
  }
  std::string failed;
  if (!eng::SafeFile::Rename(path, aside, failed)) {
    // Every save tries again: said once, counted after.
    eng::FailureLog::Failed(eng::LogLevel::Error, "prefs: " + path.string() + " is unreadable (" + why + ")",
                            failed == eng::SafeFile::kWritesStopped ? "left where it is while saving is off"
                                                                    : "could not be moved aside: " + failed);
    if (std::find(stuck_.begin(), stuck_.end(), path) == stuck_.end()) stuck_.push_back(path);
    return false;
  }
  eng::Log::Error("prefs: " + path.string() + " is unreadable (" + why + "); moved aside to " +
                  aside.filename().string());
  // This changes stuck_, which is why Save loops over a copy of it.
  std::erase(stuck_, path);
  return true;
}

bool EncryptedPrefsStore::Save() {
  // A full disk fails every save: one line when it starts, one with the count when it ends.
  const std::string failed = "prefs: could not save " + CurrentPath().string();
  if (!ready_) {
    eng::FailureLog::Failed(eng::LogLevel::Error, failed, "no cipher");
    return false;
  }
  // A damaged file we could not move aside must not be replaced.
  for (const fs::path& path : std::vector<fs::path>(stuck_)) MoveAside(path, "damaged");
  if (!stuck_.empty()) {
    eng::FailureLog::Failed(eng::LogLevel::Error, failed, "a damaged file is still in the way");
    return false;
  }

  std::error_code ec;
  fs::create_directories(folder_, ec);  // the folder may have been removed while we ran
  // The file carries the number after the one in memory: at generation 4 it is sealed as 5.
  const Bytes sealed = SealPrefs({values_, generation_ + 1}, key_);
  bool renamed = false;
  std::string why;
  const bool saved = eng::SafeFile::Replace(
      CurrentPath(), std::string_view(reinterpret_cast<const char*>(sealed.data()), sealed.size()), why,
      [&](std::string&) {
        // Failing to keep the previous generation is only logged; the save goes on.
        KeepAsPrevious();
        renamed = true;
        return true;
      });
  if (renamed) ++generation_;  // the new file is in place even if the folder flush failed
  if (!saved) {
    eng::FailureLog::Failed(eng::LogLevel::Error, failed, why);
    return false;
  }
  eng::FailureLog::Cleared(failed, "prefs: saving " + CurrentPath().string());
  return true;
}

void EncryptedPrefsStore::KeepAsPrevious() {
  std::error_code ec;
  // symlink_status sees a link even when its target is gone. With no current file there is nothing
  // to keep, so a previous generation we loaded from survives the next save.
  if (!fs::exists(fs::symlink_status(CurrentPath(), ec))) return;
  std::string why;
  if (eng::SafeFile::Rename(CurrentPath(), PreviousPath(), why)) return;
  // Something that is no store sits at the previous name: it goes aside, not in the way.
  if (MoveAside(PreviousPath(), "not a store")) {
    if (eng::SafeFile::Rename(CurrentPath(), PreviousPath(), why)) return;
  }
  eng::Log::Warning("prefs: the previous generation is not kept: " + why);
}

template <class T>
const T* EncryptedPrefsStore::Find(std::string_view key) const {
  // A value of another type gives null just like a missing key, so GetInt on a stored string
  // returns the default. The pointer goes into the map and must not outlive a change to that
  // entry.
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

bool EncryptedPrefsStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

std::optional<PrefsType> EncryptedPrefsStore::TypeOf(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  // Relies on PrefsType listing its values in the same order as the alternatives of PrefsValue.
  return static_cast<PrefsType>(it->second.index());
}

int EncryptedPrefsStore::GetInt(std::string_view key, int def) const {
  const int* v = Find<int>(key);
  return v ? *v : def;
}

bool EncryptedPrefsStore::GetBool(std::string_view key, bool def) const {
  const bool* v = Find<bool>(key);
  return v ? *v : def;
}

std::string EncryptedPrefsStore::GetString(std::string_view key, std::string_view def) const {
  const std::string* v = Find<std::string>(key);
  return v ? *v : std::string(def);
}

// Replaces the type along with the value: SetInt on a key that held a string makes it an int.
void EncryptedPrefsStore::Put(std::string_view key, PrefsValue value) {
  const auto it = values_.find(key);
  if (it != values_.end()) {
    it->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
}

void EncryptedPrefsStore::SetInt(std::string_view key, int value) {
  Put(key, PrefsValue(std::in_place_type<int>, value));
}

void EncryptedPrefsStore::SetBool(std::string_view key, bool value) {
  Put(key, PrefsValue(std::in_place_type<bool>, value));
}

void EncryptedPrefsStore::SetString(std::string_view key, std::string_view value) {
  // The alternative is named because a string_view does not convert to std::string implicitly.
  Put(key, PrefsValue(std::in_place_type<std::string>, value));
}

void EncryptedPrefsStore::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

// Clears memory only. After the next Save the old values can still be in the previous generation's
// file, until a further save replaces it.
void EncryptedPrefsStore::DeleteAll() { values_.clear(); }

// Returns copies, so the caller may delete keys while going through the list.
std::vector<std::string> EncryptedPrefsStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& entry : values_) keys.push_back(entry.first);
  return keys;
}

}  // namespace svc
