#pragma once
// Every file the game writes goes through here, and every saved file it reads back.
//
// Rules:
// - A replace writes a temp file of a name no one else uses ("<name>.tmp-<pid>-<random>"),
//   created exclusively and never through a link, flushes it, renames it over the file and
//   flushes the folder. Killed at any moment, the old or the new file is whole.
// - Appends open the file without following a link.
// - A read checks the size before it reads a byte: a file over the cap, a directory or a
//   device is refused with a reason, never read whole.
// - Nothing here throws: each failure comes back as false and a short reason.
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace eng {

class SafeFile {
 public:
  enum class Read { Ok, Missing, Refused };

  // `beforeRename` runs once the new bytes are durable in the temp file, just before they
  // take the file's place (the store keeps its previous generation there); its false stops.
  static bool Replace(const std::filesystem::path& path, std::string_view bytes, std::string& why,
                      const std::function<bool(std::string&)>& beforeRename = {});
  // Opened for appending, created 0600 when missing; null with `why` when it cannot be.
  static std::FILE* OpenAppend(const std::filesystem::path& path, std::string& why);
  // Opened empty for writing a stream (a trace), created 0644 when missing, never through a
  // link; null with `why` when it cannot be.
  static std::FILE* OpenFresh(const std::filesystem::path& path, std::string& why);
  // Open, created 0600 when missing and never through a link, only to hold a lock on: its
  // descriptor, or -1 with `why`. Nothing is written to it.
  static int OpenLock(const std::filesystem::path& path, std::string& why);
  // A file moved to another name (a damaged file set aside, a generation kept); what was
  // at `to` is replaced. Durable once the folder is synced (the next Replace in it does).
  static bool Rename(const std::filesystem::path& from, const std::filesystem::path& to, std::string& why);
  // A whole file of at most `maxBytes`: Missing when there is none, Refused with `why`.
  static Read ReadCapped(const std::filesystem::path& path, std::size_t maxBytes, std::string& out,
                         std::string& why);
  // Removes temp files of `path` left by a process that is gone (killed mid-save).
  static void RemoveStaleTemps(const std::filesystem::path& path);
  // Makes renames in the folder durable.
  static bool SyncFolder(const std::filesystem::path& folder, std::string& why);
};

}  // namespace eng
