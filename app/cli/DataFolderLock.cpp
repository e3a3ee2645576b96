#include "cli/DataFolderLock.h"

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/SafeFile.h"

namespace brinewick {

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

DataFolderLock::Result DataFolderLock::Take(const std::string& folder, std::string& why) {
  const std::string path = folder + "/" + kFileName;
  std::string reason;
  const int fd = eng::SafeFile::OpenLock(path, reason);
  if (fd < 0) {
    why = "cannot make " + path + ": " + reason;
    return Result::Unavailable;
  }
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) {
      why = "another copy of the game is running on the data folder " + folder;
      return Result::Busy;
    }
    why = "cannot lock " + path + ": " + std::strerror(err);
    return Result::Unavailable;
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  return Result::Taken;
}

}  // namespace brinewick
