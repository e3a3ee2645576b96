/*
 * Holds one folder descriptor and does file work by name relative to it: saving, reading and
 * renaming go through SafeFile, while removing, listing and syncing call the system directly. Open
 * has to succeed first; until then fd_ is -1 and each operation fails or comes back empty. The
 * descriptor has a single owner, so a move leaves -1 behind and the destructor closes it once.
 */
#include "engine/core/SafeFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace eng {

SafeFolder::~SafeFolder() {
  if (fd_ >= 0) ::close(fd_);
}

SafeFolder::SafeFolder(SafeFolder&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

SafeFolder& SafeFolder::operator=(SafeFolder&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

bool SafeFolder::Open(const std::filesystem::path& parent, const std::string& name, std::string& why) {
  *this = SafeFolder();
  // Set before the open is tried, so a message about a failed Open can still name the folder.
  path_ = parent / name;
  fd_ = SafeFile::OpenFolderIn(parent, name, why);
  return fd_ >= 0;
}

bool SafeFolder::Replace(const std::string& name, std::string_view bytes, std::string& why) const {
  if (fd_ < 0) {
    why = "the folder is not open";
    return false;
  }
  return SafeFile::ReplaceIn(fd_, name, bytes, why);
}

SafeFile::Read SafeFolder::ReadCapped(const std::string& name, std::size_t maxBytes, std::string& out,
                                      std::string& why) const {
  // A folder that was never opened reads like one without the file, and `why` stays as it was.
  if (fd_ < 0) return SafeFile::Read::Missing;
  return SafeFile::ReadCappedIn(fd_, name, maxBytes, out, why);
}

bool SafeFolder::Rename(const std::string& from, const std::string& to, std::string& why) const {
  return fd_ >= 0 && SafeFile::RenameIn(fd_, from, to, why);
}

bool SafeFolder::Remove(const std::string& name) const { return fd_ >= 0 && ::unlinkat(fd_, name.c_str(), 0) == 0; }

std::vector<std::string> SafeFolder::Names() const {
  std::vector<std::string> names;
  // The listing reads its own descriptor: closing it must not close ours.
  const int fd = fd_ >= 0 ? ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
  // Once fdopendir succeeds, closedir closes fd as well; when it fails, fd has to be closed by
  // hand.
  DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
  if (!dir) {
    if (fd >= 0) ::close(fd);
    return names;
  }
  while (dirent* entry = ::readdir(dir))
    if (entry->d_type == DT_REG || entry->d_type == DT_UNKNOWN) names.emplace_back(entry->d_name);
  ::closedir(dir);
  // File systems that report no entry types give DT_UNKNOWN for the dot entries too, so the type
  // test lets them through.
  std::erase_if(names, [](const std::string& n) { return n == "." || n == ".."; });
  std::sort(names.begin(), names.end());
  return names;
}

bool SafeFolder::Sync(std::string& why) const {
  if (fd_ >= 0 && ::fsync(fd_) == 0) return true;
  why = fd_ >= 0 ? std::strerror(errno) : "the folder is not open";
  return false;
}

}  // namespace eng
