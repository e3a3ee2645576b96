// SDL is the backends' own (src/engine/sdl): nothing else in src/ or app/ includes an
// SDL header, and no header of the backends does either, so what links them never
// needs SDL's include paths. The build makes SDL private to bw_engine_sdl as well.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "sources/SourceScan.h"

namespace {

bool InBackends(const std::string& file) { return file.rfind("src/engine/sdl/", 0) == 0; }
bool IsHeader(const std::string& file) { return file.ends_with(".h"); }

// "file:line: code" for each include of an SDL header.
std::vector<std::string> SdlIncludes(const std::string& file) {
  static const std::regex include(R"(^\s*#\s*include\s*[<"](SDL|SDL2/))");
  std::vector<std::string> out;
  const std::vector<std::string> lines = source_scan::CodeLines(source_scan::ReadText(file));
  for (size_t i = 0; i < lines.size(); ++i)
    if (std::regex_search(lines[i], include)) out.push_back(file + ":" + std::to_string(i + 1) + ": " + lines[i]);
  return out;
}

}  // namespace

TEST(SdlIncludes, OnlyTheBackendsSourcesIncludeSdl) {
  const std::vector<std::string> files = source_scan::SourceFiles({"src", "app", "web"});
  ASSERT_GT(files.size(), 100u) << "the sources are not where BRINEWICK_SOURCE_DIR says";
  std::string found;
  size_t inBackends = 0;
  for (const std::string& file : files) {
    const std::vector<std::string> includes = SdlIncludes(file);
    if (InBackends(file) && !IsHeader(file)) {
      inBackends += includes.size();
      continue;
    }
    for (const std::string& line : includes) found += line + "\n";
  }
  EXPECT_TRUE(found.empty()) << "SDL belongs in src/engine/sdl/*.cpp only (forward declare SDL's types in headers):\n"
                             << found;
  // The backends do include SDL: the scan reads real includes.
  EXPECT_GT(inBackends, 0u);
}
