/*
 * Replaces files by writing a temp file beside the target, flushing it, renaming it over the name
 * and flushing the folder; also opens logs and locks, rotates, and reads up to a size cap.
 * Failures come back as a false, null, negative or Refused result with the text in why. Writers
 * that take a path first consult a mutex-guarded list of stopped folders, while calls given an
 * open folder descriptor do not. A process-wide hook runs after each successful folder flush.
 */
#include "engine/core/SafeFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <utility>
#include <vector>

namespace eng {
namespace fs = std::filesystem;

namespace {

std::string ErrnoText() { return std::strerror(errno); }

// The process id in the name is what RemoveStaleTemps reads back: process 4242 saving "a.sav"
// writes "a.sav.tmp-4242-" and 16 hex digits.
std::string TempTail() {
  // One generator a thread: sessions on several threads save at once.
  thread_local std::mt19937_64 bits(std::random_device{}());
  char tail[40];
  std::snprintf(tail, sizeof tail, ".tmp-%ld-%016llx", long(::getpid()),
                static_cast<unsigned long long>(bits()));
  return tail;
}

bool WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // A write may take only part of the bytes, so the loop goes on from done; an interrupted call
    // is simply repeated.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      // A zero-byte write sets no errno, so one is supplied for the caller's error text.
      errno = ENOSPC;
      return false;
    }
    done += std::size_t(n);
  }
  return true;
}

fs::path ParentOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

const char* KindText(mode_t mode) {
  return S_ISDIR(mode) ? "a directory, not a file" : "not a regular file";
}

// Anything but a regular file at the name is refused before it is opened: opening a FIFO
// waits for its other end, opening a device may do something.
bool RefusedKind(int folder, const char* name, int statFlags, std::string& why) {
  struct stat info{};
  // A name that cannot be examined, such as a missing one, is not refused here; the open that
  // follows creates it or reports the error.
  if (::fstatat(folder, name, &info, statFlags) != 0 || S_ISREG(info.st_mode)) return false;
  why = KindText(info.st_mode);
  return true;
}

// Opened without ever waiting, then checked to be a regular file; the descriptor blocks
// again for what follows.
int OpenRegular(int folder, const char* name, int flags, mode_t mode, std::string& why) {
  if (RefusedKind(folder, name, AT_SYMLINK_NOFOLLOW, why)) return -1;
  // O_NOFOLLOW makes a link at the name fail, and O_NONBLOCK keeps the open from waiting if the
  // name became a FIFO since the check above.
  const int fd = ::openat(folder, name, flags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode);
  if (fd < 0) {
    why = errno == ENXIO ? "not a regular file" : ErrnoText();  // a FIFO or socket with no one at it
    return -1;
  }
  struct stat info{};
  // Asks the descriptor rather than the name, so the answer is about the file actually opened.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    why = KindText(info.st_mode);
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// Takes over fd: the returned stream owns it, and a failure closes it here. A negative fd passes
// through with the reason its opener left in why.
std::FILE* Stream(int fd, const char* mode, std::string& why) {
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, mode);
  if (!file) {
    why = ErrnoText();
    ::close(fd);
  }
  return file;
}

// The folders whose writes are stopped, absolute and normal, with the reason.
std::mutex g_stoppedLock;
std::vector<std::pair<fs::path, std::string>> g_stopped;

fs::path Normal(const fs::path& path) {
  std::error_code ec;
  fs::path normal = fs::absolute(path, ec).lexically_normal();
  if (ec) normal = path.lexically_normal();
  // Drops a trailing slash: "/a/b/" ends in an empty element that would keep Inside from matching
  // "/a/b/c". The root stays as it is.
  if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path()) normal = normal.parent_path();
  return normal;
}

bool Inside(const fs::path& folder, const fs::path& path) {
  // Compares whole path elements, so "/data/save" covers itself and "/data/save/x" but not
  // "/data/save2".
  auto [f, p] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return f == folder.end();
}

bool Stopped(const fs::path& path, std::string& why) {
  if (!SafeFile::WritesStoppedAt(path)) return false;
  // A fixed text; the reason given for the particular folder is available from WritesStoppedAt.
  why = SafeFile::kWritesStopped;
  return true;
}

std::function<void()>& DurableHook() {
  static std::function<void()> hook;
  return hook;
}

void Durable() {
  if (DurableHook()) DurableHook()();
}

// The replace itself, every step by name inside the open folder.
bool ReplaceInFolder(int folder, const std::string& name, std::string_view bytes, std::string& why,
                     const SafeFile::BeforeRename& beforeRename) {
  std::string temp;
  int fd = -1;
  // A name another copy (or a planted link) already holds is simply passed over.
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    temp = name + TempTail();
    // The temp file's mode carries over with the rename, so the target ends up with owner-only
    // access whatever mode it had before.
    fd = ::openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // Only a taken name is worth another try with a new tail; other errors end the loop at once.
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    why = "cannot create a temp file: " + ErrnoText();
    return false;
  }
  // The bytes must reach the disk before the rename, or a crash could leave the name on a file
  // whose content never arrived.
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  if (!ok) why = ErrnoText();
  // Close can report a late write error, but it must not overwrite an earlier reason.
  if (::close(fd) != 0 && ok) {
    why = ErrnoText();
    ok = false;
  }
  // The callback runs once the temp file is complete and can still call the replace off: on false
  // the temp file is removed and the target stays untouched.
  if (ok && beforeRename) ok = beforeRename(why);
  if (ok && ::renameat(folder, temp.c_str(), folder, name.c_str()) != 0) {
    why = ErrnoText();
    ok = false;
  }
  if (!ok) {
    ::unlinkat(folder, temp.c_str(), 0);
    return false;
  }
  // The new content is already under the name here, so this failure means only that the rename may
  // not survive a crash, not that the old file is still there.
  if (::fsync(folder) != 0) {
    why = "flushing the folder: " + ErrnoText();
    return false;
  }
  Durable();
  return true;
}

}  // namespace

bool SafeFile::Replace(const fs::path& path, std::string_view bytes, std::string& why,
                       const BeforeRename& beforeRename) {
  if (Stopped(path, why)) return false;
  // Holding the folder open keeps temp file, rename and flush in one folder even if its path is
  // renamed meanwhile.
  const int folder = ::open(ParentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) {
    why = "cannot create a temp file: " + ErrnoText();
    return false;
  }
  const bool ok = ReplaceInFolder(folder, path.filename().string(), bytes, why, beforeRename);
  ::close(folder);
  return ok;
}

bool SafeFile::ReplaceIn(int folder, const std::string& name, std::string_view bytes, std::string& why) {
  return ReplaceInFolder(folder, name, bytes, why, {});
}

std::FILE* SafeFile::OpenAppend(const fs::path& path, std::string& why) {
  if (Stopped(path, why)) return nullptr;
  return Stream(OpenRegular(AT_FDCWD, path.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0600, why), "a", why);
}

std::FILE* SafeFile::OpenAppendCapped(const fs::path& path, std::uintmax_t capBytes, int keep, std::string& why) {
  std::FILE* file = OpenAppend(path, why);
  if (!file || capBytes == 0) return file;
  struct stat info{};
  // A file of exactly capBytes is rotated, and a cap of 0 never rotates. Size is checked only at
  // opening, so later appends can pass the cap.
  if (::fstat(::fileno(file), &info) == 0 && std::uintmax_t(info.st_size) < capBytes) return file;
  // Closed before rotating, since an open stream would follow the renamed file and keep appending
  // to the old log.
  std::fclose(file);
  if (!Rotate(path, keep, why)) {
    why = "cannot rotate it: " + why;
    return nullptr;
  }
  return OpenAppend(path, why);
}

bool SafeFile::Rotate(const fs::path& path, int keep, std::string& why) {
  if (Stopped(path, why)) return false;
  // Goes from the oldest down, because each rename overwrites its target. With keep 3, log.2
  // becomes log.3, log.1 becomes log.2 and log becomes log.1; the former log.3 is lost. A keep
  // below 1 counts as 1.
  for (int n = std::max(keep, 1); n >= 1; --n) {
    const std::string from = n == 1 ? path.string() : path.string() + "." + std::to_string(n - 1);
    const std::string to = path.string() + "." + std::to_string(n);
    // Gaps in the series are normal while few logs exist, so a missing source is skipped.
    if (::rename(from.c_str(), to.c_str()) != 0 && errno != ENOENT) {
      why = fs::path(to).filename().string() + ": " + ErrnoText();
      return false;
    }
  }
  return SyncFolder(ParentOf(path), why);
}

std::FILE* SafeFile::OpenFresh(const fs::path& path, std::string& why) {
  if (Stopped(path, why)) return nullptr;
  // Truncates in place, unlike Replace: the old content is gone as soon as the open succeeds.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) why = ErrnoText();
  return Stream(fd, "w", why);
}

int SafeFile::OpenLock(const fs::path& path, std::string& why) {
  if (Stopped(path, why)) return -1;
  // Only opens or creates the file; taking the lock and closing the descriptor are left to the
  // caller.
  return OpenRegular(AT_FDCWD, path.c_str(), O_RDWR | O_CREAT, 0600, why);
}

int SafeFile::OpenFolderToLock(const fs::path& folder, std::string& why) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) why = ErrnoText();
  return fd;
}

bool SafeFile::Rename(const fs::path& from, const fs::path& to, std::string& why) {
  // Both ends are checked because a rename changes both folders. Nothing is flushed here;
  // SyncFolder does that.
  if (Stopped(from, why) || Stopped(to, why)) return false;
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) why = ec.message();
  return !ec;
}

bool SafeFile::RenameIn(int folder, const std::string& from, const std::string& to, std::string& why) {
  if (::renameat(folder, from.c_str(), folder, to.c_str()) != 0) {
    why = ErrnoText();
    return false;
  }
  return true;
}

SafeFile::Read SafeFile::ReadCapped(const fs::path& path, std::size_t maxBytes, std::string& out,
                                    std::string& why) {
  return ReadCappedIn(AT_FDCWD, path.string(), maxBytes, out, why);
}

SafeFile::Read SafeFile::ReadCappedIn(int folder, const std::string& name, std::size_t maxBytes, std::string& out,
                                      std::string& why) {
  out.clear();
  // Flag 0 follows links, so a link to a regular file can be read, while OpenRegular turns links
  // away.
  if (RefusedKind(folder, name.c_str(), 0, why)) return Read::Refused;
  // Non-blocking, so a FIFO planted at the name cannot hold the launch.
  const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    // Absence has its own result and leaves why alone, so callers can tell a missing file from an
    // unreadable one.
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
  if (!S_ISREG(info.st_mode)) {
    why = KindText(info.st_mode);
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
      // One byte beyond the cap is let in to expose growth. With maxBytes 100, a file still at 100
      // reads zero more and passes; a grown one fills byte 101 and is refused below.
      out.resize(std::min(maxBytes + 1, out.size() + 4096));
    }
    const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    done += std::size_t(n);
  }
  ::close(fd);
  // Cuts off the unread tail, as the file may have shrunk since fstat.
  out.resize(done);
  if (!ok) {
    why = "read error: " + ErrnoText();
    // The bytes read so far stay in out here, so its content counts only with Ok.
    return Read::Refused;
  }
  if (done > maxBytes) {
    why = "too large (over " + std::to_string(maxBytes) + " bytes)";
    out.clear();
    return Read::Refused;
  }
  return Read::Ok;
}

int SafeFile::OpenFolderIn(const fs::path& parent, const std::string& name, std::string& why) {
  if (Stopped(parent / name, why)) return -1;
  const int outer = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (outer < 0) {
    why = ErrnoText();
    return -1;
  }
  // An existing name is accepted for now; the open below finds out whether it is a real folder.
  if (::mkdirat(outer, name.c_str(), 0700) != 0 && errno != EEXIST) {
    why = ErrnoText();
    ::close(outer);
    return -1;
  }
  const int fd = ::openat(outer, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    why = ErrnoText();
    struct stat info{};
    // Replaces the general error text with the actual kind found at the name; a real folder that
    // failed to open keeps the errno text.
    if (::fstatat(outer, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0)
      why = S_ISLNK(info.st_mode) ? "a link, not a folder" : S_ISDIR(info.st_mode) ? why : "not a folder";
  }
  ::close(outer);
  return fd;
}

void SafeFile::RemoveStaleTemps(const fs::path& path) {
  std::string why;
  if (Stopped(path, why)) return;
  const std::string prefix = path.filename().string() + ".tmp-";
  const fs::path folder = ParentOf(path);
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    // Parsing stops at the dash after the digits, so "a.sav.tmp-4242-..." gives 4242. Names
    // without a positive number are left alone.
    const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
    // Files of this process are kept, since another thread may be in the middle of a save.
    if (pid <= 0 || pid == long(::getpid())) continue;
    // Signal 0 delivers nothing and only tests for existence. A process of another user fails with
    // EPERM, not ESRCH, so its file is kept too.
    if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH) continue;  // its writer may still be at it
    std::error_code ignored;
    fs::remove(it->path(), ignored);
  }
}

bool SafeFile::SyncFolder(const fs::path& folder, std::string& why) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) {
    // Taken before close, which may change errno.
    why = ErrnoText();
    if (fd >= 0) ::close(fd);
    return false;
  }
  ::close(fd);
  Durable();
  return true;
}

void SafeFile::SetOnDurable(std::function<void()> hook) { DurableHook() = std::move(hook); }

void SafeFile::StopWritesIn(const fs::path& folder, std::string reason) {
  std::lock_guard<std::mutex> guard(g_stoppedLock);
  // Stopping a folder twice adds two entries: lookups return the first matching reason, and one
  // ResumeWritesIn removes both.
  g_stopped.emplace_back(Normal(folder), std::move(reason));
}

std::optional<std::string> SafeFile::WritesStoppedAt(const fs::path& path) {
  std::lock_guard<std::mutex> guard(g_stoppedLock);
  if (g_stopped.empty()) return std::nullopt;
  const fs::path normal = Normal(path);
  for (const auto& [folder, reason] : g_stopped)
    if (Inside(folder, normal)) return reason;
  return std::nullopt;
}

void SafeFile::ResumeWritesIn(const fs::path& folder) {
  std::lock_guard<std::mutex> guard(g_stoppedLock);
  const fs::path normal = Normal(folder);
  // Matches the exact folder only: resuming "/data/a" does not lift a stop on "/data", nor the
  // other way round.
  std::erase_if(g_stopped, [&](const auto& entry) { return entry.first == normal; });
}

}  // namespace eng
