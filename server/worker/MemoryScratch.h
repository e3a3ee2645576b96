#pragma once
// Where a worker's throwaway sessions keep their files: a folder of this process on a
// memory-backed file system (tmpfs, /dev/shm), so a verification writes nothing to disk
// (a session on disk spends most of its time there). Removed with the object.
#include <string>

namespace board {

class MemoryScratch {
 public:
  MemoryScratch();
  ~MemoryScratch();
  MemoryScratch(const MemoryScratch&) = delete;
  MemoryScratch& operator=(const MemoryScratch&) = delete;

  // Empty when no memory-backed file system is there: sessions use the temp folder then.
  const std::string& path() const { return path_; }
  static bool IsMemoryBacked(const std::string& folder);

 private:
  std::string path_;
};

}  // namespace board
