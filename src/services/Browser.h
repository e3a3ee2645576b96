#pragma once
// Opens web addresses in the system browser: http and https only, never through a shell.
// With no opener (headless) an address is traced as "open-url url=..." and recorded only.
#include <string>
#include <vector>

namespace svc {

class Browser {
 public:
  // False (and a log line) for any other address or when the opener cannot start.
  static bool Open(const std::string& url);
  // The program given the address as its one argument (a setting; tests use a fake).
  static void SetOpener(std::string program);
  // The latest addresses opened (or only recorded, headless), oldest first.
  static const std::vector<std::string>& Opened() { return opened_; }
  static constexpr size_t kOpenedKept = 256;

 private:
  static inline std::string opener_ = "xdg-open";
  static inline std::vector<std::string> opened_;
};

}  // namespace svc
