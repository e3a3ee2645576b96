#pragma once
// One running game per data folder: two copies would overwrite each other's saves.
// The lock is an flock on "brinewick.lock" in the folder, held until the process ends
// (the kernel lets go of it even when the process is killed).
#include <string>

namespace brinewick {

class DataFolderLock {
 public:
  enum class Result { Taken, Busy, Unavailable };

  DataFolderLock() = default;
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // Busy: another process holds it. Unavailable: no lock file can be made (a read-only
  // folder), `why` says so; the game then runs without one.
  Result Take(const std::string& folder, std::string& why);

  static constexpr const char* kFileName = "brinewick.lock";

 private:
  int fd_ = -1;
};

}  // namespace brinewick
