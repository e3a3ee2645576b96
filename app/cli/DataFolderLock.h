#pragma once
// One running game per data folder: two copies would overwrite each other's saves.
// The lock is an flock on the folder itself, and on "brinewick.lock" in it when that is a
// file we can make, held until the process ends (the kernel lets go of both even when the
// process is killed). Whatever sits at the lock's name, the folder's own lock still keeps
// a second copy out.
#include <string>

namespace brinewick {

class DataFolderLock {
 public:
  // Busy: another copy holds it. ReadOnly: the folder cannot be written; Unlockable: it
  // cannot be locked at all. `why` says which, and the game must then write nothing.
  enum class Result { Taken, Busy, ReadOnly, Unlockable };

  DataFolderLock() = default;
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // `note` is set when the lock was taken, but not as usual (what is odd at its name).
  Result Take(const std::string& folder, std::string& why, std::string& note);

  static constexpr const char* kFileName = "brinewick.lock";

 private:
  void Release();

  int folderFd_ = -1;
  int fileFd_ = -1;
};

}  // namespace brinewick
