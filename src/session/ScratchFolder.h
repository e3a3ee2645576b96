#pragma once
// A throwaway data folder (a replay played back saves into one). All of them live under
// one parent of this user's, "<base>/brinewick-scratch-<uid>" (the base is $TMPDIR unless
// given, e.g. a memory-backed /dev/shm), as "<pid>-<n>", each locked while in use; the
// first one a process makes under a parent removes those whose process is gone and whose
// lock is free, so a killed verification leaves nothing for the next to find.
#include <string>

namespace brinewick {

class ScratchFolder {
 public:
  // Made at once; path() is empty (and a line logged) when it cannot be.
  explicit ScratchFolder(const std::string& base = {});
  // Removed with everything in it.
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  // The parent of every scratch folder of this user under the base.
  static std::string Parent(const std::string& base = {});

 private:
  std::string path_;
  int lockFd_ = -1;
};

}  // namespace brinewick
