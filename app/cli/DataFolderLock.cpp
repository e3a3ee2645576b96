#include "cli/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/SafeFile.h"

namespace brinewick {
namespace {

enum class Flock { Taken, Busy, Failed };

Flock TryFlock(int fd, std::string& why) {
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) return Flock::Taken;
  if (errno == EWOULDBLOCK) return Flock::Busy;
  why = std::strerror(errno);
  return Flock::Failed;
}

void Close(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

DataFolderLock::~DataFolderLock() { Release(); }

void DataFolderLock::Release() {
  Close(folderFd_);
  Close(fileFd_);
}

DataFolderLock::Result DataFolderLock::Take(const std::string& folder, std::string& why, std::string& note) {
  Release();
  const std::string busy = "another copy of the game is running on the data folder " + folder;
  // A folder we may not write is one we must not lock either: a copy that can write
  // would be shut out by one that cannot.
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0) {
    why = "the data folder " + folder + " cannot be written (" + std::strerror(errno) + ")";
    return Result::ReadOnly;
  }
  std::string folderWhy;
  folderFd_ = eng::SafeFile::OpenFolderToLock(folder, folderWhy);
  const Flock onFolder = folderFd_ >= 0 ? TryFlock(folderFd_, folderWhy) : Flock::Failed;
  if (onFolder == Flock::Busy) {
    why = busy;
    Release();
    return Result::Busy;
  }
  if (onFolder == Flock::Failed) Close(folderFd_);

  // The file keeps out copies that lock only it (older builds, folders shared over NFS).
  const std::string path = folder + "/" + kFileName;
  std::string fileWhy;
  fileFd_ = eng::SafeFile::OpenLock(path, fileWhy);
  const Flock onFile = fileFd_ >= 0 ? TryFlock(fileFd_, fileWhy) : Flock::Failed;
  if (onFile == Flock::Busy) {
    why = busy;
    Release();
    return Result::Busy;
  }
  if (onFile == Flock::Failed) Close(fileFd_);

  if (onFolder == Flock::Taken && onFile == Flock::Failed)
    note = "cannot use " + path + " (" + fileWhy + "); the folder's own lock keeps other copies out";
  if (onFolder == Flock::Taken || onFile == Flock::Taken) return Result::Taken;
  why = "the data folder " + folder + " cannot be locked (" + folderWhy + "; " + kFileName + ": " + fileWhy + ")";
  return Result::Unlockable;
}

}  // namespace brinewick
