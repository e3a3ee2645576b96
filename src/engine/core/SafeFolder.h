#pragma once
// A folder inside the data folder (replays/, board-queue/), opened once without following
// a link: a link at its name is refused, and one swapped in later leads nowhere, as every
// file in it is saved, read, renamed, listed and removed by name through its descriptor.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SafeFile.h"

namespace eng {

class SafeFolder {
 public:
  SafeFolder() = default;
  ~SafeFolder();
  SafeFolder(SafeFolder&& other) noexcept;
  SafeFolder& operator=(SafeFolder&& other) noexcept;
  SafeFolder(const SafeFolder&) = delete;
  SafeFolder& operator=(const SafeFolder&) = delete;

  // `name` directly inside `parent`, made when missing. False with `why` for a link, a
  // file at the name, or a folder whose writes are stopped.
  bool Open(const std::filesystem::path& parent, const std::string& name, std::string& why);
  bool IsOpen() const { return fd_ >= 0; }
  // For messages only: what the folder was opened as.
  const std::filesystem::path& path() const { return path_; }

  bool Replace(const std::string& name, std::string_view bytes, std::string& why) const;
  SafeFile::Read ReadCapped(const std::string& name, std::size_t maxBytes, std::string& out, std::string& why) const;
  bool Rename(const std::string& from, const std::string& to, std::string& why) const;
  bool Remove(const std::string& name) const;
  // The names of the regular files in it, sorted.
  std::vector<std::string> Names() const;
  bool Sync(std::string& why) const;

 private:
  int fd_ = -1;
  std::filesystem::path path_;
};

}  // namespace eng
