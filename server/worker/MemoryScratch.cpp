#include "MemoryScratch.h"

#include <sys/vfs.h>
#include <unistd.h>

#include <filesystem>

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
  if (!IsMemoryBacked(kSharedMemory)) {
    eng::Log::Warning(std::string("worker: ") + kSharedMemory + " is not tmpfs; sessions verify on the temp folder");
    return;
  }
  const auto dir = std::filesystem::path(kSharedMemory) / ("brinewick-verify-" + std::to_string(::getpid()));
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  if (std::filesystem::create_directories(dir, ec)) path_ = dir.string();
}

MemoryScratch::~MemoryScratch() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace board
