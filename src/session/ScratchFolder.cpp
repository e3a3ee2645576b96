#include "session/ScratchFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "engine/core/Log.h"

namespace brinewick {
namespace fs = std::filesystem;
namespace {

// Ours alone: a folder, not a link, owned by us and shut to others. Anything else at the
// name (another user's, a planted link) is not used.
bool IsOurs(const std::string& folder, std::string& why) {
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    why = std::strerror(errno);
    return false;
  }
  struct stat info{};
  if (::lstat(folder.c_str(), &info) != 0) {
    why = std::strerror(errno);
    return false;
  }
  if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) {
    why = "not a private folder of ours";
    return false;
  }
  return true;
}

// Locked for as long as it is in use: -1 when another holds it (or it cannot be opened).
int LockFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
  if (fd >= 0) ::close(fd);
  return -1;
}

// A folder is left over when its process is gone and nobody holds its lock (a pid of
// another namespace that looks gone from here still holds the lock). Only our own
// folders, never a link, are removed.
void RemoveLeftOvers(const fs::path& parent, const std::string& prefix) {
  std::error_code ec;
  for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
    if (pid <= 0 || pid == long(::getpid())) continue;
    if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH) continue;
    struct stat info{};
    if (::lstat(it->path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) continue;
    const int fd = LockFolder(it->path());
    if (fd < 0) continue;
    std::error_code ignored;
    fs::remove_all(it->path(), ignored);
    ::close(fd);
  }
}

}  // namespace

std::string ScratchFolder::Parent() {
  std::error_code ec;
  fs::path temp = fs::temp_directory_path(ec);
  if (ec) temp = "/tmp";
  return (temp / ("brinewick-scratch-" + std::to_string(::geteuid()))).string();
}

ScratchFolder::ScratchFolder() {
  static std::atomic<int> counter{0};
  static std::once_flag cleaned;
  const std::string parent = Parent();
  std::string why;
  if (!IsOurs(parent, why)) {
    eng::Log::Warning("scratch: cannot use " + parent + ": " + why);
    return;
  }
  std::call_once(cleaned, [&] {
    RemoveLeftOvers(parent, "");
    // Where earlier builds made them, one folder each straight in the temp folder.
    RemoveLeftOvers(fs::path(parent).parent_path(), "brinewick-replay-");
  });
  const std::string folder = parent + "/" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  std::error_code ec;
  fs::remove_all(folder, ec);  // a reused pid's, long gone
  if (::mkdir(folder.c_str(), 0700) != 0 || (lockFd_ = LockFolder(folder)) < 0) {
    eng::Log::Warning("scratch: cannot make " + folder + ": " + std::strerror(errno));
    return;
  }
  path_ = folder;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
  if (lockFd_ >= 0) ::close(lockFd_);
}

}  // namespace brinewick
