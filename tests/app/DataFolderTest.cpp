// The real executable on data folders a hostile desktop leaves: never two writers, logs
// that stop growing, no write through a link below the folder, no scratch left behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "services/EncryptedPrefsStore.h"
#include "support/ScopedTmpfs.h"
#include "support/RunBrinewick.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Occurrences;
using testing_support::RunBrinewick;

// Every file in the folder with its size and time: what a copy that saves nothing leaves.
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> Listing(const fs::path& dir) {
  std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> files;
  // Folders count as size 0, but their write time is kept, so a file made and deleted again inside
  // a subfolder still shows as a change.
  for (const auto& e : fs::recursive_directory_iterator(dir))
    files[e.path().string()] = {e.is_regular_file() ? e.file_size() : 0, e.last_write_time()};
  return files;
}

int Damaged(const fs::path& dir) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(dir)) n += e.path().filename().string().find(".damaged-") != std::string::npos;
  return n;
}

// savedCoins stays -1 when the report is missing or is not a JSON object, so no result cannot pass
// for a total of zero.
struct Copy {
  int rc = -1;
  std::string out;
  int savedCoins = -1;  // the report's saved total
};

// Two bot sessions started together on one folder, each long enough to outlast the
// other's start.
std::pair<Copy, Copy> TwoCopies(const std::string& dir, const fs::path& reports) {
  // Each thread writes only its own slot, and both are joined before the slots are read, so no
  // lock is needed.
  Copy copies[2];
  std::thread threads[2];
  for (int i = 0; i < 2; ++i) {
    // `i` is captured by value because the loop moves on while the thread runs; the rest outlives
    // the threads through the join below.
    threads[i] = std::thread([&, i] {
      const std::string report = (reports / ("report-" + std::to_string(i) + ".json")).string();
      auto [rc, out] = RunBrinewick("--headless --bot --runs 40 --seed " + std::to_string(i + 1) + " --report " +
                                    report + " --data-dir " + dir);
      copies[i].rc = rc;
      copies[i].out = out;
      std::ifstream in(report);
      // With exceptions off, a missing or broken report gives a discarded value. A throw here
      // would leave the thread and end the whole test program.
      const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
      if (j.is_object()) copies[i].savedCoins = j["totals"].value("TotalCoins", -1);
    });
  }
  for (auto& t : threads) t.join();
  return {copies[0], copies[1]};
}

TEST(DataFolder, ALockThatIsAFolderStillKeepsTheSecondCopyOut) {
  testing_support::TempFolder folder("lockdir"), reports("lockdir-reports");
  const std::string dir = folder.path().string();
  // A directory under the lock's name cannot be opened for writing as a file, so the copies have
  // to fall back on locking the data folder itself.
  fs::create_directories(folder.path() / "brinewick.lock");
  auto [a, b] = TwoCopies(dir, reports.path());
  // Either copy may win the race, so the exit codes decide the roles. If both succeed, b is taken
  // as the refused one and fails the check for 2; if both fail, the assertion on `ran` stops the
  // test.
  const Copy& ran = a.rc == 0 ? a : b;
  const Copy& refused = a.rc == 0 ? b : a;
  ASSERT_EQ(ran.rc, 0) << a.out << b.out;
  EXPECT_EQ(refused.rc, 2) << refused.out;
  EXPECT_NE(refused.out.find("another copy of the game is running on the data folder " + dir), std::string::npos)
      << refused.out;
  EXPECT_NE(ran.out.find("the folder's own lock keeps other copies out"), std::string::npos) << ran.out;
  EXPECT_GT(ran.savedCoins, 0) << ran.out;
  // Coins saved by a second writer would make the stored total differ from the one in the winner's
  // report.
  EXPECT_EQ(svc::EncryptedPrefsStore(dir).GetInt("TotalScore"), ran.savedCoins) << "the total is what one copy earned";
  EXPECT_EQ(Damaged(folder.path()), 0);
}

// A tmpfs of our own, filled by one copy, then remounted read-only. Needs the right to
// mount (root in a container has it); skipped without.
TEST(DataFolder, OnAReadOnlyFolderBothCopiesPlayAndNeitherWrites) {
  testing_support::TempFolder folder("rodir"), reports("rodir-reports");
  const std::string mountPoint = folder.path().string();
  // Declared after the folder, so it is destroyed first, before the directory it is mounted on.
  testing_support::ScopedTmpfs tmpfs(mountPoint, "1m");
  if (!tmpfs.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << tmpfs.why();
  const std::string dir = mountPoint + "/data";
  auto [firstRc, first] = RunBrinewick("--headless --bot --runs 5 --data-dir " + dir);
  ASSERT_EQ(firstRc, 0) << first;
  const int earned = svc::EncryptedPrefsStore(dir).GetInt("TotalScore");
  ASSERT_GT(earned, 0);
  // Root passes over permission bits, so a chmod would not stop the writes; a read-only mount
  // does.
  ASSERT_EQ(::mount("tmpfs", mountPoint.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m"), 0);
  // Taken after the remount and after the store was opened above, so a difference later can only
  // come from the two copies.
  const auto before = Listing(dir);

  // The reports go to a folder outside the mount, because they could not be written on it.
  auto [a, b] = TwoCopies(dir, reports.path());
  // Unlike the test above, neither copy is turned away: both exit with 0 and say once that they
  // run unlocked.
  for (const Copy* c : {&a, &b}) {
    EXPECT_EQ(c->rc, 0) << c->out;
    EXPECT_EQ(Occurrences(c->out, "running without the lock: nothing is saved this session"), 1) << c->out;
    EXPECT_EQ(c->out.find("could not save"), std::string::npos) << "nothing is even tried:\n" << c->out;
  }
  // Write times are compared as well, so rewriting a file with the same bytes would also fail.
  EXPECT_EQ(Listing(dir), before) << "not a byte written";
  EXPECT_EQ(svc::EncryptedPrefsStore(dir).GetInt("TotalScore"), earned) << "the total is what the one copy earned";
}

struct CapCase {
  const char* file;
  const char* setting;
  int runs;  // the log fills up within a session; the analytics gets a line a session
};

class FileOverItsCap : public ::testing::TestWithParam<CapCase> {};

TEST_P(FileOverItsCap, IsRotatedAtLaunchAndKeepsTwoOlderFiles) {
  const CapCase c = GetParam();
  testing_support::TempFolder folder("cap");
  const fs::path file = folder.path() / c.file;
  // 2 << 20 is 2097152 bytes, 512 times the cap, so the file is far over it at launch.
  constexpr std::uintmax_t kCap = 4096, kHuge = 2 << 20;
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // game starts.
  std::ofstream(file) << std::string(kHuge, 'x');
  auto [rc, out] = RunBrinewick("--headless --bot --log dev --runs " + std::to_string(c.runs) + " --set " + c.setting +
                                "=" + std::to_string(kCap) + " --data-dir " + folder.path().string());
  ASSERT_EQ(rc, 0) << out;
  ASSERT_TRUE(fs::exists(file));
  EXPECT_LE(fs::file_size(file), kCap + 512) << "at most a line past the cap";
  const fs::path older1 = file.string() + ".1", older2 = file.string() + ".2";
  ASSERT_TRUE(fs::exists(older1));
  EXPECT_FALSE(fs::exists(file.string() + ".3"));
  // One rotation leaves the huge file at .1 and a second moves it to .2. After a third it is gone,
  // and then .2 must exist and .1 must be a capped file of at most 4608 bytes.
  const bool hugeKept = fs::file_size(older1) == kHuge || (fs::exists(older2) && fs::file_size(older2) == kHuge);
  const bool rotatedOnward = fs::exists(older2) && fs::file_size(older1) <= kCap + 512;
  EXPECT_TRUE(hugeKept || rotatedOnward) << "the old file went aside, not away, until newer ones pushed it out";
}

// The case names are the first three letters of the setting, "log" and "ana". They must be unique
// within the suite, so a new setting needs a different start.
INSTANTIATE_TEST_SUITE_P(LogAndAnalytics, FileOverItsCap,
                         ::testing::Values(CapCase{"brinewick.log", "log.max-bytes", 40},
                                           CapCase{"analytics.jsonl", "analytics.max-bytes", 1}),
                         [](const auto& info) { return std::string(info.param.setting).substr(0, 3); });

TEST(DataFolder, AFolderLinkedBelowTheDataFolderIsNeverWrittenThrough) {
  struct Case {
    const char* folder;
    const char* line;
    std::string extra;
  } cases[] = {
      {"replays", "Replay: cannot keep runs in '", ""},
      // A board nobody answers: every run that beats the best is queued, or refused.
      {"board-queue", "board: cannot queue a run in '", "--set board.url=http://127.0.0.1:9 --set board.timeout-ms=50"},
  };
  for (const Case& c : cases) {
    testing_support::TempFolder folder("linked"), victim("linked-victim");
    const fs::path link = folder.path() / c.folder;
    // The link leads to a second temp folder, so anything written through it shows up there as an
    // entry.
    fs::create_directory_symlink(victim.path(), link);
    auto [rc, out] = RunBrinewick("--headless --bot --runs 3 " + c.extra + " --data-dir " + folder.path().string());
    EXPECT_EQ(rc, 0) << c.folder << "\n" << out;
    EXPECT_TRUE(fs::is_empty(victim.path())) << c.folder;
    // Three runs are played but the line is expected once, so the refusal must not be repeated for
    // each run.
    EXPECT_EQ(Occurrences(out, std::string(c.line) + link.string() + "': a link, not a folder\n"), 1) << out;
    EXPECT_TRUE(fs::is_symlink(link)) << "left as the player made it";
  }
}

TEST(DataFolder, AVerificationClearsTheScratchOfKilledOnes) {
  testing_support::TempFolder temp("scratch"), recorded("scratch-run");
  // The game inherits TMPDIR, so its scratch lands in `temp`, where the test can look at it.
  test::ScopedEnv tmpdir{"TMPDIR", temp.path().c_str()};
  auto [botRc, botOut] = RunBrinewick("--headless --bot --runs 1 --data-dir " + recorded.path().string());
  ASSERT_EQ(botRc, 0) << botOut;
  // What a killed verification leaves: a folder of a process that is gone, in the
  // parent as in the old place straight in the temp folder.
  const pid_t gone = ::fork();
  // _Exit skips the exit handlers inherited from the test program. The child is then reaped, since
  // a zombie would still count as an existing process.
  if (gone == 0) std::_Exit(0);
  ASSERT_GT(gone, 0);
  ::waitpid(gone, nullptr, 0);
  const fs::path parent = temp.path() / ("brinewick-scratch-" + std::to_string(::geteuid()));
  // For user 1000 and process 4321 these are brinewick-scratch-1000/4321-0 and
  // brinewick-replay-4321-3.
  const fs::path leftOver = parent / (std::to_string(gone) + "-0"),
                 oldStyle = temp.path() / ("brinewick-replay-" + std::to_string(gone) + "-3");
  for (const fs::path& p : {leftOver, oldStyle}) {
    fs::create_directories(p);
    // A file inside makes the clean-up prove that it removes folders that are not empty.
    std::ofstream(p / "prefs.bin") << "left";
  }
  ::chmod(parent.c_str(), 0700);
  auto [rc, out] = RunBrinewick("--verify " + (recorded.path() / "replays" / "best.bwr").string());
  EXPECT_EQ(rc, 0) << out;
  EXPECT_FALSE(fs::exists(leftOver));
  EXPECT_FALSE(fs::exists(oldStyle));
  // The parent itself has to remain: is_empty throws on a path that does not exist.
  EXPECT_TRUE(fs::is_empty(parent)) << "its own scratch went with it";
}

}  // namespace
