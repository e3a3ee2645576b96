#include "services/Browser.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

extern char** environ;

namespace svc {

static bool IsWebAddress(const std::string& url) {
  std::string lower;
  for (char c : url.substr(0, 8)) lower += char(std::tolower(static_cast<unsigned char>(c)));
  bool scheme = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
  bool clean = url.find_first_of(" \t\r\n") == std::string::npos;
  size_t hostStart = url.find("://") + 3;
  return scheme && clean && url.size() > hostStart;
}

void Browser::SetOpener(std::string program) { opener_ = std::move(program); }

bool Browser::Open(const std::string& url) {
  if (!IsWebAddress(url)) {
    eng::Log::Warning("browser: refused to open '" + eng::Log::Excerpt(url, 200) + "': only http and https addresses open");
    return false;
  }
  eng::Trace::Emit("open-url").Add("url", url);
  // A bounded record: a long bot session presses links for ever.
  if (opened_.size() >= kOpenedKept) opened_.erase(opened_.begin(), opened_.begin() + kOpenedKept / 2);
  opened_.push_back(url);
  if (opener_.empty()) return true;  // headless: recorded only
#ifdef __EMSCRIPTEN__
  // In the page: a new tab, which learns nothing of the game's page.
  EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
  return true;
#else
  std::string program = opener_;
  std::string arg = url;
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
    eng::Log::Warning("browser: cannot start '" + program + "'");
    return false;
  }
  // The opener hands over to the browser and exits; it is reaped at a later open rather
  // than waited for here, so the frame never blocks.
  static std::vector<pid_t> openers;
  std::erase_if(openers, [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; });
  openers.push_back(pid);
  return true;
#endif
}

}  // namespace svc
