#pragma once
// A tmpfs of the test's own mounted on a folder while it lives (to fill it or make it
// read-only). Needs the right to mount (root in a container has it): mounted() says.
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace testing_support {

class ScopedTmpfs {
 public:
  ScopedTmpfs(const std::string& at, const std::string& size) : at_(at) {
    mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
    if (!mounted_) why_ = std::strerror(errno);
  }
  ~ScopedTmpfs() {
    if (mounted_) ::umount(at_.c_str());
  }
  ScopedTmpfs(const ScopedTmpfs&) = delete;
  ScopedTmpfs& operator=(const ScopedTmpfs&) = delete;
  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }

 private:
  std::string at_;
  bool mounted_ = false;
  std::string why_;
};

}  // namespace testing_support
