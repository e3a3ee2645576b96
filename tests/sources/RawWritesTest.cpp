// Every file the game writes goes through eng::SafeFile: nothing else in src/, app/ or web/
// opens a file for writing, copies, renames or links one. (The local leaderboard is a
// SQLite database: SQLite writes its own file, opened without following a link.)
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "sources/SourceScan.h"

namespace {

const char* kSafeFile = "src/engine/core/SafeFile.cpp";

struct Rule {
  const char* what;
  // One of these is in every line the pattern matches; most lines have none, and skip it.
  std::vector<std::string> words;
  std::regex pattern;
};

const std::vector<Rule>& Rules() {
  static const std::vector<Rule> rules = {
      {"a file stream that writes", {"fstream"}, std::regex(R"(\b(w?ofstream|w?fstream|basic_ofstream|basic_fstream)\b)")},
      {"fopen with a write mode", {"open"}, std::regex(R"(\b(fopen|freopen|fdopen)\s*\([^;]*"[^"]*[wa+][^"]*")")},
      {"open() flags that write or create", {"O_"}, std::regex(R"(\bO_(WRONLY|RDWR|CREAT|TRUNC|APPEND)\b)")},
      {"a temp file made in place", {"mkstemp", "mkostemp", "tmpfile", "creat"},
       std::regex(R"(\b(mkstemps?|mkostemps?|tmpfile|creat)\s*\()")},
      {"a filesystem copy, rename or link", {"filesystem::", "fs::"},
       std::regex(R"(\b(filesystem|fs)::(copy|copy_file|copy_symlink|rename|create_symlink|create_directory_symlink|create_hard_link|resize_file)\b)")},
      {"a C rename, link or truncate", {"rename", "link", "truncate"},
       std::regex(R"((^|[^\w.>:])(::|std::)?(rename|renameat2?|link|linkat|symlink|symlinkat|truncate|ftruncate)\s*\()")},
      {"an SDL file writer", {"Save"}, std::regex(R"(\b(IMG_SavePNG|IMG_SaveJPG|SDL_SaveBMP)\s*\()")},
      {"an SDL file opened to write", {"SDL_RWFrom"}, std::regex(R"(\bSDL_RWFrom(File|FP)\s*\([^;]*"[^"]*[wa+][^"]*")")},
  };
  return rules;
}

bool HasAny(const std::string& code, const std::vector<std::string>& words) {
  for (const std::string& word : words)
    if (code.find(word) != std::string::npos) return true;
  return false;
}

// The rule a line of code breaks; null when it writes no file. Preprocessor lines (the
// includes) are no calls.
const Rule* Broken(const std::string& code) {
  const size_t first = code.find_first_not_of(" \t");
  if (first == std::string::npos || code.compare(first, 1, "#") == 0) return nullptr;
  for (const Rule& rule : Rules())
    if (HasAny(code, rule.words) && std::regex_search(code, rule.pattern)) return &rule;
  return nullptr;
}

std::vector<std::string> Findings(const std::string& file) {
  std::vector<std::string> out;
  const std::vector<std::string> lines = source_scan::CodeLines(source_scan::ReadText(file));
  for (size_t i = 0; i < lines.size(); ++i)
    if (const Rule* rule = Broken(lines[i]))
      out.push_back(file + ":" + std::to_string(i + 1) + ": " + rule->what + ": " + lines[i]);
  return out;
}

struct Case {
  const char* code;
  bool writes;
};

const Case kCases[] = {
    {"std::ofstream(path) << text;", true},
    {"std::fstream f(path, std::ios::in | std::ios::out);", true},
    {"FILE* f = std::fopen(path.c_str(), \"wb\");", true},
    {"FILE* f = fopen(p, \"a\");", true},
    {"FILE* f = fopen(p, \"r+\");", true},
    {"int fd = ::open(p, O_WRONLY | O_CREAT, 0644);", true},
    {"                O_RDWR | O_CLOEXEC);", true},
    {"std::filesystem::rename(a, b, ec);", true},
    {"fs::copy_file(a, b);", true},
    {"std::rename(a.c_str(), b.c_str());", true},
    {"if (::rename(a, b) != 0) return;", true},
    {"int fd = mkstemp(name.data());", true},
    {"IMG_SavePNG(surface, path.c_str());", true},
    {"SDL_RWops* rw = SDL_RWFromFile(p, \"wb\");", true},
    {"const char* url = \"http://host/v1\"; std::ofstream out(p);", true},
    {"std::ifstream in(path, std::ios::binary);", false},
    {"#include <fstream>", false},
    {"FILE* f = std::fopen(path.c_str(), \"rb\");", false},
    {"const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);", false},
    {"eng::SafeFile::Rename(from, to, why);", false},
    {"std::filesystem::remove(path, ec);", false},
    {"SDL_RWFromFile(path.c_str(), \"rb\")", false},
    {"if (!sink || IMG_SavePNG_RW(shot, sink, 1) != 0) {", false},
    {"renamed = true;  // std::ofstream would lose the file on a crash", false},
    {"/* fs::rename(a, b); */ int kept = 0;", false},
};

}  // namespace

TEST(RawWrites, TheRulesTellAWriteFromARead) {
  for (const Case& c : kCases) {
    const std::vector<std::string> lines = source_scan::CodeLines(c.code);
    ASSERT_EQ(lines.size(), 1u) << c.code;
    EXPECT_EQ(Broken(lines[0]) != nullptr, c.writes) << c.code;
  }
}

TEST(RawWrites, NothingInSrcOrAppWritesAFileButThroughSafeFile) {
  const std::vector<std::string> files = source_scan::SourceFiles({"src", "app", "web"});
  ASSERT_GT(files.size(), 100u) << "the sources are not where BRINEWICK_SOURCE_DIR says";
  std::vector<std::string> found;
  for (const std::string& file : files) {
    if (file == kSafeFile) continue;
    for (std::string& finding : Findings(file)) found.push_back(std::move(finding));
  }
  std::string report;
  for (const std::string& line : found) report += line + "\n";
  EXPECT_TRUE(found.empty()) << "write these through eng::SafeFile (src/engine/core/SafeFile.h):\n" << report;
  // The one file let off is the one that does write: the scan sees real writes.
  EXPECT_FALSE(Findings(kSafeFile).empty());
}
