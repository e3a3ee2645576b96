#include "engine/core/SafeFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>

namespace eng {
namespace fs = std::filesystem;

namespace {

std::string ErrnoText() { return std::strerror(errno); }

std::string TempName(const fs::path& path) {
  // One generator a thread: sessions on several threads save at once.
  thread_local std::mt19937_64 bits(std::random_device{}());
  char tail[40];
  std::snprintf(tail, sizeof tail, ".tmp-%ld-%016llx", long(::getpid()),
                static_cast<unsigned long long>(bits()));
  return path.string() + tail;
}

bool WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    done += std::size_t(n);
  }
  return true;
}

}  // namespace

bool SafeFile::Replace(const fs::path& path, std::string_view bytes, std::string& why,
                       const std::function<bool(std::string&)>& beforeRename) {
  std::string temp;
  int fd = -1;
  // A name another copy (or a planted link) already holds is simply passed over.
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    temp = TempName(path);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    why = "cannot create a temp file: " + ErrnoText();
    return false;
  }
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  if (!ok) why = ErrnoText();
  if (::close(fd) != 0 && ok) {
    why = ErrnoText();
    ok = false;
  }
  if (ok && beforeRename) ok = beforeRename(why);
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    why = ErrnoText();
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  if (!SyncFolder(path.has_parent_path() ? path.parent_path() : fs::path("."), why)) {
    why = "flushing the folder: " + why;
    return false;
  }
  return true;
}

std::FILE* SafeFile::OpenAppend(const fs::path& path, std::string& why) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    why = ErrnoText();
    return nullptr;
  }
  struct stat info{};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    why = "not a regular file";
    ::close(fd);
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd, "a");
  if (!file) {
    why = ErrnoText();
    ::close(fd);
  }
  return file;
}

std::FILE* SafeFile::OpenFresh(const fs::path& path, std::string& why) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = ErrnoText();
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd, "w");
  if (!file) {
    why = ErrnoText();
    ::close(fd);
  }
  return file;
}

int SafeFile::OpenLock(const fs::path& path, std::string& why) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) why = ErrnoText();
  return fd;
}

bool SafeFile::Rename(const fs::path& from, const fs::path& to, std::string& why) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) why = ec.message();
  return !ec;
}

SafeFile::Read SafeFile::ReadCapped(const fs::path& path, std::size_t maxBytes, std::string& out,
                                    std::string& why) {
  out.clear();
  // Non-blocking, so a FIFO planted at the name cannot hold the launch.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return Read::Missing;
    why = "cannot read: " + ErrnoText();
    return Read::Refused;
  }
  struct stat info{};
  if (::fstat(fd, &info) != 0) {
    why = "cannot read: " + ErrnoText();
    ::close(fd);
    return Read::Refused;
  }
  if (S_ISDIR(info.st_mode) || !S_ISREG(info.st_mode)) {
    why = S_ISDIR(info.st_mode) ? "a directory, not a file" : "not a regular file";
    ::close(fd);
    return Read::Refused;
  }
  if (std::uintmax_t(info.st_size) > maxBytes) {
    why = "too large (" + std::to_string(info.st_size) + " bytes, at most " + std::to_string(maxBytes) + ")";
    ::close(fd);
    return Read::Refused;
  }
  out.resize(std::size_t(info.st_size));
  std::size_t done = 0;
  bool ok = true;
  while (ok) {
    if (done == out.size()) {
      // The file grew since fstat: read on, but never past the cap.
      if (out.size() >= maxBytes + 1) break;
      out.resize(std::min(maxBytes + 1, out.size() + 4096));
    }
    const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    done += std::size_t(n);
  }
  ::close(fd);
  out.resize(done);
  if (!ok) {
    why = "read error: " + ErrnoText();
    return Read::Refused;
  }
  if (done > maxBytes) {
    why = "too large (over " + std::to_string(maxBytes) + " bytes)";
    out.clear();
    return Read::Refused;
  }
  return Read::Ok;
}

void SafeFile::RemoveStaleTemps(const fs::path& path) {
  const std::string prefix = path.filename().string() + ".tmp-";
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
    if (pid <= 0 || pid == long(::getpid())) continue;
    if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH) continue;  // its writer may still be at it
    std::error_code ignored;
    fs::remove(it->path(), ignored);
  }
}

bool SafeFile::SyncFolder(const fs::path& folder, std::string& why) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) {
    why = ErrnoText();
    if (fd >= 0) ::close(fd);
    return false;
  }
  ::close(fd);
  return true;
}

}  // namespace eng
