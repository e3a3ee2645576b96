#pragma once
// Every file the game writes goes through here, and every saved file it reads back.
//
// Rules:
// - A replace writes a temp file of a name no one else uses ("<name>.tmp-<pid>-<random>"),
//   created exclusively and never through a link, flushes it, renames it over the file and
//   flushes the folder. Killed at any moment, the old or the new file is whole.
// - Appends open the file without following a link, and never wait: a FIFO, a socket or
//   a device at the name is refused like a directory. A capped append rotates the file.
// - A read checks the kind and the size before it reads a byte: a file over the cap, a
//   directory, a FIFO or a device is refused with a reason, never read whole.
// - A folder whose writes are stopped (a data folder this process could not lock) takes
//   no write at all: each is refused with kWritesStopped.
// - Nothing here throws: each failure comes back as false and a short reason.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class SafeFile {
 public:
  enum class Read { Ok, Missing, Refused };
  using BeforeRename = std::function<bool(std::string&)>;

  // The reason of every write refused in a folder whose writes are stopped.
  static constexpr std::string_view kWritesStopped = "saving is off for this data folder";

  // `beforeRename` runs once the new bytes are durable in the temp file, just before they
  // take the file's place (the store keeps its previous generation there); its false stops.
  static bool Replace(const std::filesystem::path& path, std::string_view bytes, std::string& why,
                      const BeforeRename& beforeRename = {});
  // Opened for appending, created 0600 when missing; null with `why` when it cannot be.
  static std::FILE* OpenAppend(const std::filesystem::path& path, std::string& why);
  // The same, but a file already `capBytes` long or more is rotated first (Rotate) and a
  // fresh one begun. A cap of 0 is none.
  static std::FILE* OpenAppendCapped(const std::filesystem::path& path, std::uintmax_t capBytes, int keep,
                                     std::string& why);
  // "<name>.1" becomes "<name>.2" and so on up to `keep` older files, the oldest dropped,
  // and the file becomes "<name>.1".
  static bool Rotate(const std::filesystem::path& path, int keep, std::string& why);
  // Opened empty for writing a stream (a trace), created 0644 when missing, never through a
  // link; null with `why` when it cannot be.
  static std::FILE* OpenFresh(const std::filesystem::path& path, std::string& why);
  // Open, created 0600 when missing and never through a link, only to hold a lock on: its
  // descriptor, or -1 with `why` (also for anything but a regular file). Nothing is written.
  static int OpenLock(const std::filesystem::path& path, std::string& why);
  // A folder opened to hold a lock on (where it lives is the player's choice, so a link to
  // it is followed): its descriptor, or -1 with `why`.
  static int OpenFolderToLock(const std::filesystem::path& folder, std::string& why);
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

  // Called on the writing thread after each replace or folder sync has made a write
  // durable: where files are durable only once copied further (the browser's /data, on
  // IndexedDB) the front end starts that copy here. Set once, before any write.
  static void SetOnDurable(std::function<void()> hook);

  // The same by name inside an open folder (SafeFolder), so no link on the way is followed.
  static bool ReplaceIn(int folder, const std::string& name, std::string_view bytes, std::string& why);
  static bool RenameIn(int folder, const std::string& from, const std::string& to, std::string& why);
  static Read ReadCappedIn(int folder, const std::string& name, std::size_t maxBytes, std::string& out,
                           std::string& why);
  // `name` inside `parent`, made 0700 when missing, opened without following a link: its
  // descriptor, or -1 with `why` ("a link, not a folder" for a link).
  static int OpenFolderIn(const std::filesystem::path& parent, const std::string& name, std::string& why);

  // From now on nothing in `folder` or below it is written by this process.
  static void StopWritesIn(const std::filesystem::path& folder, std::string reason);
  // Why writes at `path` are stopped; nullopt when they are not.
  static std::optional<std::string> WritesStoppedAt(const std::filesystem::path& path);
  // Lets writes in `folder` go again (tests, a front end that changes folders).
  static void ResumeWritesIn(const std::filesystem::path& folder);
};

}  // namespace eng
