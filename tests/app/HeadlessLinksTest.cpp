/*
 * Runs the built game headless with a scripted press on a link, and checks that the trace names
 * the URL while no browser is started. Fake openers placed first on PATH write a marker file when
 * run, so its absence is the proof.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/RunBrinewick.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(HeadlessLinks, APressedLinkIsTracedAndNothingIsLaunched) {
  testing_support::TempFolder folder("links");
  const fs::path bin = folder.path() / "bin";
  const fs::path marker = folder.path() / "launched";
  fs::create_directories(bin);
  for (const char* opener : {"xdg-open", "sensible-browser", "x-www-browser"}) {
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before it is made executable.
    std::ofstream(bin / opener) << "#!/bin/sh\necho \"$@\" > " << marker.string() << "\n";
    ::chmod((bin / opener).c_str(), 0755);
  }
  const fs::path script = folder.path() / "press.txt";
  std::ofstream(script) << "2 press SettingsButton\n3 press TermsButton\n4 quit\n";
  const fs::path data = folder.path() / "data";
  // The shell that popen starts expands $PATH, and the assignment holds for the game's command
  // alone.
  const std::string path = "PATH=" + bin.string() + ":$PATH ";
  // The first launch shows the first-start screen; the second has the menu.
  testing_support::RunBrinewick("--headless --frames 30 --data-dir " + data.string());
  std::string cmd = path + BRINEWICK_EXE + std::string(" --set time.ntp-servers= --headless --seconds 6 --trace - --script ") +
                    script.string() + " --data-dir " + data.string() + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  std::string trace;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) trace.append(buf, n);
  EXPECT_EQ(WEXITSTATUS(pclose(p)), 0);
  EXPECT_NE(trace.find(" open-url url=http"), std::string::npos) << trace;
  EXPECT_FALSE(fs::exists(marker)) << "an opener was started";
}

}  // namespace
