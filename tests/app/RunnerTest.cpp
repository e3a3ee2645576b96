// The headless runner driven through the real executable: scripts, the bot, the report,
// and replaying a session exactly.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "support/RunBrinewick.h"
#include "support/ScopedEnv.h"
#include "support/SessionFixture.h"

namespace {

// The pair holds the exit code first and the captured text second. Tests that compare or parse the
// trace on stdout pass false, so that log lines on stderr do not mix with it.
std::pair<int, std::string> Brinewick(const std::string& args, bool withStderr = true) {
  return testing_support::RunBrinewick(args, withStderr);
}

// A file that cannot be opened comes back as an empty string, not as an error. Callers therefore
// check the text or the parsed result before they rely on it.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// gtest builds a new fixture for each test, so the folder and the counter below are not shared
// between tests. TearDown removes the folder with the scripts, reports and data written under it.
class RunnerTest : public ::testing::Test {
 protected:
  std::string dir = testing_support::FreshTempDir("runner");
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string WriteScript(const std::string& name, const std::string& text) {
    std::string path = dir + "/" + name;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is handed to another process.
    std::ofstream(path) << text;
    return path;
  }
  // A fresh data folder per call.
  std::string DataDir() { return dir + "/data" + std::to_string(dataDirs_++); }

 private:
  // Counts up from 0, so two calls in one test give data0 and data1, and a second launch does not
  // find the first one's saves.
  int dataDirs_ = 0;
};

TEST_F(RunnerTest, BadInputToTheNewOptionsExitsTwoWithOneLine) {
  // The fault is on the third line, where press has no name after it. The first line is a comment
  // and still counts, hence the ":3:" expected below.
  std::string bad = WriteScript("bad.script", "# fine\n1 tap\n2 press\n");
  // args is added to a valid command line, and named is the text the message must contain so that
  // the player can tell which option was wrong.
  struct Case {
    std::string args;
    std::string named;
  } cases[] = {
      {"--script " + bad, bad + ":3: press needs an object name"},
      {"--script " + dir + "/none.script", "--script"},
      {"--script", "--script"},
      {"--runs 0", "--runs"},
      {"--runs many", "--runs"},
      {"--report " + dir + "/no/such/folder/r.json", "--report"},
  };
  for (const Case& c : cases) {
    // The one-frame limit keeps the launch short should a bad option be accepted, so the exit code
    // check fails quickly instead of waiting on a long session.
    auto [rc, out] = Brinewick("--headless --frames 1 --data-dir " + DataDir() + " " + c.args);
    EXPECT_EQ(rc, 2) << c.args << " -> " << out;
    EXPECT_TRUE(Has(out, c.named)) << c.args << " -> " << out;
    // stderr is captured here too, so a usage dump or a stray log line beside the message would
    // raise the count above one.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << c.args << " -> " << out;
  }
}

TEST_F(RunnerTest, AScriptedSessionPressesThroughTheUiAndTracesWhatHappened) {
  std::string script = WriteScript("play.script",
                                   "0.2 press PlayButton      # still booting\n"
                                   "3 press NoSuchButton\n"
                                   "3 press PlayButton\n"
                                   "4 press PlayButton        # the run hides it\n"
                                   "4.5 tap\n"
                                   "5 quit\n");
  // The 30 seconds are an upper bound that the script's quit at 5 should beat. The trace goes to
  // stdout and stderr is left out, which keeps the trace as the text examined below.
  auto [rc, out] = Brinewick("--headless --seconds 30 --trace - --script " + script + " --data-dir " + DataDir(), false);
  ASSERT_EQ(rc, 0) << out;
  EXPECT_TRUE(Has(out, "0.200 press-ignored target=PlayButton reason=missing")) << out;
  EXPECT_TRUE(Has(out, "3.000 press-ignored target=NoSuchButton reason=missing")) << out;
  // The press is asked for at 3 s and lands one 60 Hz step later: 3 + 1/60 = 3.0167, printed as
  // 3.017.
  EXPECT_TRUE(Has(out, "3.017 press target=PlayButton")) << "clicked in the next frame\n" << out;
  EXPECT_TRUE(Has(out, " run-start n=1 ")) << out;
  EXPECT_TRUE(Has(out, "4.000 press-ignored target=PlayButton reason=")) << out;
  EXPECT_TRUE(Has(out, " tap")) << out;
  // The text ends in a newline, so the search starts one character before it and finds the newline
  // ahead of the last line. With a single line nothing is found, and npos + 1 wraps to 0, the
  // start of the text. stod then reads the leading time and stops at the space.
  std::string last = out.substr(out.rfind('\n', out.size() - 2) + 1);
  EXPECT_LT(std::stod(last), 5.0) << "quit ends the session at once\n" << out;
}

TEST_F(RunnerTest, TheBotPlaysTheAskedRunsAndTheReportAddsThemUp) {
  std::string report = dir + "/report.json";
  auto [rc, out] = Brinewick("--headless --bot --runs 3 --seed 7 --report " + report + " --data-dir " + DataDir());
  ASSERT_EQ(rc, 0) << out;
  // The false turns exceptions off: broken or empty text gives a discarded value, and the next
  // check can then print what the file held.
  nlohmann::json j = nlohmann::json::parse(ReadFile(report), nullptr, false);
  ASSERT_FALSE(j.is_discarded()) << ReadFile(report);
  ASSERT_EQ(j["runs"].size(), 3u) << j.dump(2);
  EXPECT_EQ(j["finishedRuns"], 3);
  // Recomputed from the single runs, so the totals are held against the report's own parts: a
  // maximum for the score, sums for the two coin counts.
  int best = 0, coins = 0, earned = 0;
  for (const auto& run : j["runs"]) {
    EXPECT_TRUE(run["finished"].get<bool>()) << run.dump();
    EXPECT_GT(run["duration"].get<double>(), 0) << run.dump();
    EXPECT_GT(run["sharks"].get<int>(), 0) << run.dump();
    // The score is compared with coinsEarned, not with coins, which is a separate count and is
    // summed on its own.
    EXPECT_EQ(run["score"], run["coinsEarned"]) << run.dump();
    best = std::max(best, run["score"].get<int>());
    coins += run["coins"].get<int>();
    earned += run["coinsEarned"].get<int>();
  }
  EXPECT_GE(coins, 3) << "the bot should catch a coin a run on average\n" << j.dump(2);
  const auto& totals = j["totals"];
  EXPECT_EQ(totals["GamesPlayed"], 3);
  // One launch on a fresh data folder counts as one session, however many runs it plays. A reused
  // folder would break this and the exact GamesPlayed above.
  EXPECT_EQ(totals["SessionCounter"], 1);
  EXPECT_EQ(totals["BestScore"], best);
  EXPECT_GE(totals["TotalCoins"].get<int>(), earned) << "a chest prize may add to them";
}

TEST_F(RunnerTest, TheSameSeedScriptAndFreshDataReplayTheSameTrace) {
  std::string script = WriteScript("replay.script",
                                   "3 press PlayButton\n"
                                   "4.2 tap\n4.9 tap\n5.3 tap\n"
                                   "12 press PlayButton\n");
  // The string ends with the bare option so that each launch can append its own folder. Sharing
  // one would let the first launch's saves change the second.
  std::string args = "--headless --seconds 40 --seed 42 --bot --trace - --script " + script + " --data-dir ";
  auto [rc1, first] = Brinewick(args + DataDir(), false);
  auto [rc2, second] = Brinewick(args + DataDir(), false);
  ASSERT_EQ(rc1, 0);
  ASSERT_EQ(rc2, 0);
  // Two traces without a run would also be equal, so this makes sure there was something to
  // compare.
  EXPECT_TRUE(Has(first, " run-start ")) << first;
  EXPECT_EQ(first, second);
}

}  // namespace

namespace {

// A release run on a machine without a sound card: the terminal shows one line per
// problem (ALSA's own chatter and the development lines go to the log file only).
TEST_F(RunnerTest, AReleaseRunPrintsOnlyProblemsOneLineEachAndLogsEverything) {
  // Kept in a variable because another DataDir() call would name a different folder, and the log
  // is read back from this one.
  std::string data = DataDir();
  test::ScopedEnv video{"SDL_VIDEODRIVER", "offscreen"};
  test::ScopedEnv audio{"SDL_AUDIODRIVER", "alsa"};
  // The order of the redirections matters: stderr is joined to the captured stdout first, then
  // stdout is thrown away, leaving just stderr. The other way round both would be lost.
  auto [code, err] = Brinewick("--log release --set bench.frames=20 --data-dir " + data + " 2>&1 >/dev/null", false);
  EXPECT_EQ(code, 0) << err;
  std::istringstream lines(err);
  int soundLines = 0;
  for (std::string line; std::getline(lines, line);) {
    // Searching backwards from position 0 can match at the start of the line alone, so the word
    // "warning: " further in does not count.
    EXPECT_TRUE(line.rfind("warning: ", 0) == 0 || line.rfind("error: ", 0) == 0) << "not a problem: " << line;
    EXPECT_FALSE(Has(line, "ALSA lib")) << line;
    if (Has(line, "sound device")) ++soundLines;
  }
  EXPECT_LE(soundLines, 1) << "one line for the missing sound card";
  const std::string log = ReadFile(data + "/brinewick.log");
  EXPECT_TRUE(Has(log, "SM: Saving settings")) << "the log file keeps the quiet lines";
  // A machine that has a working sound card reports no problem, and then ALSA's text is not
  // demanded of the log.
  if (soundLines == 1) {
    EXPECT_TRUE(Has(log, "ALSA lib")) << "and ALSA's own";
  }
}

// The time service's lines are development lines: a release log file has none of them.
TEST_F(RunnerTest, AReleaseLogHasNoTimeServiceLines) {
  std::string data = DataDir();
  // The time server is a loopback address, so the lookup stays on this machine while the time
  // service still has a server to try.
  auto [code, out] = Brinewick("--headless --seconds 1 --log release --set time.ntp-servers=127.0.0.1:9 --data-dir " + data);
  EXPECT_EQ(code, 0) << out;
  const std::string log = ReadFile(data + "/brinewick.log");
  // ReadFile gives an empty string for a missing log, which would pass the next check without
  // proving anything.
  EXPECT_FALSE(log.empty());
  EXPECT_FALSE(Has(log, "TM: ")) << log;
  EXPECT_FALSE(Has(out, "TM: ")) << out;
}

// A screenshot ends the session at --at; --report still says what happened up to it.
TEST_F(RunnerTest, AReportIsWrittenBesideAScreenshot) {
  std::string data = DataDir();
  const std::string report = data + "/report.json";
  // No --runs here: the screenshot at 12 s is what ends the session, so the report may be written
  // in the middle of a run.
  auto [code, out] = Brinewick("--headless --bot --seed 2 --screenshot " + data + "/shot.png --at 12 --report " + report +
                               " --data-dir " + data);
  ASSERT_EQ(code, 0) << out;
  const nlohmann::json summary = nlohmann::json::parse(ReadFile(report), nullptr, false);
  // Text that fails to parse gives a discarded value, which is not an object, so this one check
  // covers a missing, broken or wrongly shaped report.
  ASSERT_TRUE(summary.is_object()) << ReadFile(report);
  EXPECT_FALSE(summary["runs"].empty()) << summary.dump();
}

}  // namespace
