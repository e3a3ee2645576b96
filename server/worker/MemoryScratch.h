#pragma once
// Where a worker's throwaway sessions keep their files: a memory-backed file system
// (tmpfs, /dev/shm), so a verification writes nothing to disk (a session on disk spends
// most of its time there). The sessions' scratch folders go under it (ScratchFolder),
// where a killed worker's are removed by the next one to start.
#include <string>

namespace board {

class MemoryScratch {
 public:
  MemoryScratch();

  // The base; empty when no memory-backed file system is there: sessions use the temp
  // folder then.
  const std::string& path() const { return path_; }
  static bool IsMemoryBacked(const std::string& folder);

 private:
  std::string path_;
};

}  // namespace board
