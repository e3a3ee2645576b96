#pragma once
// Command-line options of the brinewick executable.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace brinewick {

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  uint32_t seed = 1;
  std::optional<int64_t> frames;
  std::optional<double> seconds;
  std::string dataDir;
  std::vector<std::pair<std::string, std::string>> sets;
  std::string remoteConfig;
  bool prefsDump = false;
  std::string trace;
  std::string script;  // a file of timed actions
  bool bot = false;
  int runs = 0;        // end after this many finished runs; 0: no limit
  std::string report;  // a file, or "-"
  std::string screenshot;  // a PNG of the frame at session time `at`
  std::optional<double> at;
  std::string log;  // "dev", "release" or empty for the build's default
  std::string replay;  // a replay file to play back
  std::string verify;  // a replay file to check, headless, as fast as it goes
  // Every run a daily run of this day ("YYYY-MM-DD"; empty: today, UTC); none: endless.
  std::optional<std::string> daily;
};

struct ParseResult {
  Options options;
  std::string error;  // one line naming the option; empty when fine
};

ParseResult ParseOptions(int argc, const char* const* argv);
std::string HelpText();

}  // namespace brinewick
