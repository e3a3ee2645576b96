#pragma once
// A throwaway data folder (a replay played back saves into one). All of them live under
// one parent of this user's, "$TMPDIR/brinewick-scratch-<uid>", as "<pid>-<n>", each
// locked while in use; the first one a process makes removes those whose process is gone
// and whose lock is free, so a killed verification leaves nothing for the next to find.
#include <string>

namespace brinewick {

class ScratchFolder {
 public:
  // Made at once; path() is empty (and a line logged) when it cannot be.
  ScratchFolder();
  // Removed with everything in it.
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  // The parent of every scratch folder of this user.
  static std::string Parent();

 private:
  std::string path_;
  int lockFd_ = -1;
};

}  // namespace brinewick
