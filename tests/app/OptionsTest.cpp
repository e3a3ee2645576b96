/*
 * Checks the command line in two ways: through the real executable, where the exit code and the
 * printed text count, and through ParseOptions in this process, where the parsed fields can be
 * read one by one. The in-process tests call DefineSettings before they parse. The last test
 * launches twice on one data folder and follows the session count from the trace to the saved
 * preferences, so its second launch depends on what the first one saved.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/Options.h"
#include "session/SettingsCatalog.h"
#include "support/RunBrinewick.h"

namespace {

using testing_support::RunBrinewick;

TEST(Options, BadOptionsExitTwoWithOneLineNamingThem) {
  // The second field is the text the error line must contain. 2027-02-30 has the right form but is
  // no real day, and the last case puts two options together instead of giving a bad value.
  struct Case {
    const char* args;
    const char* named;
  } cases[] = {
      {"--seed banana", "--seed"},         {"--frames -3", "--frames"}, {"--seconds x", "--seconds"},
      {"--set nosuch.key=1", "nosuch.key"}, {"--log loud", "--log"},    {"--wibble", "--wibble"},
      {"--set novalue", "--set"},          {"--daily 2027-02-30", "--daily"}, {"--daily=tomorrow", "--daily"},
      {"--daily --verify x.bwr", "--daily"},
  };
  for (const Case& c : cases) {
    auto [rc, out] = RunBrinewick(c.args);
    EXPECT_EQ(rc, 2) << c.args;
    EXPECT_NE(out.find(c.named), std::string::npos) << c.args << " -> " << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << c.args << " -> " << out;
  }
}

TEST(Options, AHugeBadValueIsQuotedOnlyByItsStart) {
  brinewick::DefineSettings();
  // 1 << 20 gives 1,048,576 sevens, and the x keeps them from being a number. The text is then
  // tried as a value, as an option name and as a setting's key, since an error may quote each of
  // them.
  std::string huge(1 << 20, '7');
  huge += "x";
  const std::string setting = "--set=" + huge + "=1";
  for (const std::string& args : {"--seed=" + huge, "--" + huge, setting}) {
    std::string arg = args;
    char* argv[] = {const_cast<char*>("brinewick"), arg.data()};
    auto r = brinewick::ParseOptions(2, argv);
    ASSERT_FALSE(r.error.empty());
    EXPECT_LT(r.error.size(), 200u) << r.error.substr(0, 80);
  }
}

TEST(Options, HelpVersionAndAShortHeadlessSession) {
  auto [rc, help] = RunBrinewick("--help");
  EXPECT_EQ(rc, 0);
  EXPECT_NE(help.find("--headless"), std::string::npos);
  EXPECT_NE(help.find("headless.dt"), std::string::npos) << "settings are listed";
  auto [rcv, version] = RunBrinewick("--version");
  EXPECT_EQ(rcv, 0);
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(version.rfind("brinewick ", 0), 0u);

  std::string dir = ::testing::TempDir() + "/bw-options-" + std::to_string(::getpid());
  auto [rcr, out] = RunBrinewick("--headless --frames 5 --set time.ntp-servers= --data-dir " + dir);
  EXPECT_EQ(rcr, 0) << out;
}

TEST(Options, ParsesValuesInBothForms) {
  brinewick::DefineSettings();
  const char* argv[] = {"brinewick", "--seed=7", "--frames", "12", "--set", "headless.dt=0.02", "--trace", "-"};
  auto r = brinewick::ParseOptions(8, argv);
  ASSERT_TRUE(r.error.empty()) << r.error;
  EXPECT_EQ(r.options.seed, 7u);
  EXPECT_EQ(*r.options.frames, 12);
  ASSERT_EQ(r.options.sets.size(), 1u);
  EXPECT_EQ(r.options.sets[0].second, "0.02");
  // A lone dash is accepted as the value of --trace although it begins like an option.
  EXPECT_EQ(r.options.trace, "-");
}

// The day is optional: alone, or before another option, --daily means today.
TEST(Options, DailyTakesADayOrNone) {
  brinewick::DefineSettings();
  // No value means the option was absent, and an empty string means it came without a day.
  // 2024-02-29 is a real day because 2024 is a leap year.
  struct Case {
    std::vector<const char*> args;
    std::optional<std::string> daily;
  } cases[] = {
      {{"--headless"}, std::nullopt},
      {{"--daily"}, ""},
      {{"--daily", "--headless"}, ""},
      {{"--daily", "2027-01-02", "--headless"}, "2027-01-02"},
      {{"--daily=2024-02-29"}, "2024-02-29"},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv = {"brinewick"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    auto r = brinewick::ParseOptions(int(argv.size()), argv.data());
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.options.daily, c.daily) << c.args.size();
  }
}

}  // namespace

namespace {

TEST(Runner, TwoLaunchesCountSessionsAndKeepTheStoreUnreadable) {
  std::string dir = ::testing::TempDir() + "/bw-runner-" + std::to_string(::getpid());
  std::string remote = dir + "-remote.json";
  FILE* f = fopen(remote.c_str(), "w");
  fputs("{\"UseServerTime\": 0}", f);
  fclose(f);
  std::string run = "--headless --frames 3 --log dev --set time.ntp-servers= --data-dir " + dir +
                    " --remote-config " + remote + " --trace -";
  auto [rc1, out1] = RunBrinewick(run);
  ASSERT_EQ(rc1, 0) << out1;
  EXPECT_NE(out1.find("SP: First start detected"), std::string::npos);
  EXPECT_NE(out1.find("launch session=1 first=1"), std::string::npos) << out1;
  auto [rcd1, dump1] = RunBrinewick("--prefs-dump --data-dir " + dir);
  EXPECT_NE(dump1.find("\"SessionCounter\": 1"), std::string::npos) << dump1;

  auto [rc2, out2] = RunBrinewick(run);
  ASSERT_EQ(rc2, 0) << out2;
  EXPECT_EQ(out2.find("SP: First start detected"), std::string::npos);
  EXPECT_NE(out2.find("launch session=2 first=0"), std::string::npos);
  auto [rcd2, dump2] = RunBrinewick("--prefs-dump --data-dir " + dir);
  EXPECT_NE(dump2.find("\"SessionCounter\": 2"), std::string::npos) << dump2;

  std::string raw;
  if (FILE* p = fopen((dir + "/prefs.bin").c_str(), "rb")) {
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) raw.append(buf.data(), n);
    fclose(p);
  }
  // The searches below would all succeed on an empty text, so the file must have been read first.
  ASSERT_FALSE(raw.empty());
  for (const char* word : {"SessionCounter", "FirstStart", "Pip", "zt.tm.kdt"})
    EXPECT_EQ(raw.find(word), std::string::npos) << word;

  // A remote config named on the command line but not there ends the launch with 2, even on a data
  // folder that worked before.
  auto [rcbad, outbad] = RunBrinewick("--headless --frames 1 --data-dir " + dir + " --remote-config /no/such.json");
  EXPECT_EQ(rcbad, 2);
  EXPECT_NE(outbad.find("--remote-config"), std::string::npos);
}

}  // namespace
