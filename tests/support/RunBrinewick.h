#pragma once
// Runs the real executable and returns its exit status and output. Never the network:
// every run goes without NTP servers.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <utility>

namespace testing_support {

inline std::pair<int, std::string> RunBrinewick(const std::string& args, bool withStderr = true) {
  std::string cmd = std::string(BRINEWICK_EXE) + " --set time.ntp-servers= --set art.cache-dir= " + args +
                    (withStderr ? " 2>&1" : " 2>/dev/null");
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 4096> buf{};
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  int status = pclose(p);
  return {WEXITSTATUS(status), out};
}

// How many times `line` is in the output: a line said once is said once.
inline int Occurrences(const std::string& out, const std::string& line) {
  int n = 0;
  for (size_t at = out.find(line); at != std::string::npos; at = out.find(line, at + line.size())) ++n;
  return n;
}

}  // namespace testing_support
