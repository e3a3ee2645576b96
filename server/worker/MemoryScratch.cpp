/*
 * Chooses /dev/shm as the sessions' base folder when statfs reports it as tmpfs; otherwise, or
 * when statfs fails, the path stays empty and a warning is logged.
 */
#include "MemoryScratch.h"

#include <sys/vfs.h>


#include "engine/core/Log.h"

namespace board {
namespace {

constexpr long kTmpfsMagic = 0x01021994;
constexpr const char* kSharedMemory = "/dev/shm";

}  // namespace

bool MemoryScratch::IsMemoryBacked(const std::string& folder) {
  struct statfs fs {};
  return statfs(folder.c_str(), &fs) == 0 && long(fs.f_type) == kTmpfsMagic;
}

MemoryScratch::MemoryScratch() {
  if (IsMemoryBacked(kSharedMemory))
    path_ = kSharedMemory;
  else
    eng::Log::Warning(std::string("worker: ") + kSharedMemory + " is not tmpfs; sessions verify on the temp folder");
}

}  // namespace board
