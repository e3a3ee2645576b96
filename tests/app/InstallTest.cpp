// `cmake --install` into a temporary prefix gives a game that starts from any folder
// with its own assets, a desktop entry, the themed icons and metainfo that validates.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/SessionFixture.h"

namespace {

namespace fs = std::filesystem;
// Names the desktop entry, the icons and the metainfo file. The Icon line checked below spells it
// out again, so the two must change together.
constexpr const char* kId = "io.github.brinewick.Brinewick";

// Returns the exit code and the output, with errors merged in. Reading to the end before pclose
// keeps a talkative command from blocking on a full pipe. A command ended by a signal gives -1.
std::pair<int, std::string> Shell(const std::string& cmd) {
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  std::string out;
  std::array<char, 4096> buf{};
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  int status = pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// A file that cannot be opened gives an empty string, so the searches for expected text fail
// instead of the read.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(InstallTest, AnInstallIntoAnyPrefixRunsFromAnyFolder) {
  const fs::path build = fs::path(BRINEWICK_EXE).parent_path();
  // The prefix is a folder inside the temporary one, which is why the cleanup removes its parent.
  const fs::path prefix = testing_support::FreshTempDir("prefix") + "/usr";
  auto [rc, out] = Shell("cmake --install '" + build.string() + "' --prefix '" + prefix.string() + "'");
  // Everything below looks at installed files, so a failed install stops the test here with the
  // command's output.
  ASSERT_EQ(rc, 0) << out;

  const fs::path share = prefix / "share";
  EXPECT_TRUE(fs::is_regular_file(prefix / "bin/brinewick"));
  EXPECT_TRUE(fs::is_directory(share / "brinewick/assets/sprites"));
  EXPECT_TRUE(fs::is_regular_file(share / "icons/hicolor/scalable/apps" / (std::string(kId) + ".svg")));
  for (int size : {16, 32, 48, 64, 128, 256, 512})
    EXPECT_TRUE(fs::is_regular_file(share / "icons/hicolor" / (std::to_string(size) + "x" + std::to_string(size)) /
                                    "apps" / (std::string(kId) + ".png")))
        << size;

  std::string desktop = Slurp(share / "applications" / (std::string(kId) + ".desktop"));
  for (const char* line : {"[Desktop Entry]", "Type=Application", "Exec=brinewick", "Icon=io.github.brinewick.Brinewick",
                           "Categories=Game;ArcadeGame;"})
    EXPECT_NE(desktop.find(line), std::string::npos) << line;

  const fs::path metainfo = share / "metainfo" / (std::string(kId) + ".metainfo.xml");
  // Validates without network access. Where the tool is not installed the shell returns 127 and
  // this check fails.
  auto [vrc, vout] = Shell("appstreamcli validate --no-net '" + metainfo.string() + "'");
  EXPECT_EQ(vrc, 0) << vout;
  const std::string meta = Slurp(metainfo);
  EXPECT_NE(meta.find("<content_attribute id=\"money-advertising\">moderate</content_attribute>"), std::string::npos)
      << "the sponsored videos are declared";
  EXPECT_NE(meta.find("<content_attribute id=\"violence-cartoon\">mild</content_attribute>"), std::string::npos);

  // From another folder, the installed copy reads its own assets and plays headless.
  const fs::path elsewhere = testing_support::FreshTempDir("elsewhere");
  // The cd makes relative paths land in the other folder, and the data folder is placed there too,
  // so the run writes outside both the build and the prefix.
  std::string game = "cd '" + elsewhere.string() + "' && '" + (prefix / "bin/brinewick").string() +
                     "' --set time.ntp-servers= --data-dir '" + (elsewhere / "data").string() + "'";
  auto [hrc, help] = Shell(game + " --help");
  EXPECT_EQ(hrc, 0);
  // The help text prints the assets folder in use, which must be the one under the prefix and not
  // the build's.
  EXPECT_NE(help.find("assets.dir = " + (share / "brinewick/assets").lexically_normal().string()), std::string::npos)
      << help;
  // The picture is taken at second 4 of a 5 second run, and its relative name puts it in the
  // folder entered by cd.
  auto [grc, gout] = Shell(game + " --headless --bot --seconds 5 --screenshot shot.png --at 4");
  EXPECT_EQ(grc, 0) << gout;
  EXPECT_TRUE(fs::is_regular_file(elsewhere / "shot.png"));
  EXPECT_EQ(gout.find("placeholder"), std::string::npos) << "every sprite found: " << gout;
  fs::remove_all(prefix.parent_path());
  fs::remove_all(elsewhere);
}

}  // namespace
