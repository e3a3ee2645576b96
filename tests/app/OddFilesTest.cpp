// The real executable against data folders holding surprises: it ends as it should,
// with a line about what it met, never an abort.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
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

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The parameter is the name of one file in the data folder. GoogleTest builds a new fixture for
// each test and name, so every case starts in a folder of its own.
class OddFilesTest : public ::testing::TestWithParam<const char*> {
 protected:
  testing_support::TempFolder folder_{"odd"};
  std::string Dir() const { return folder_.path().string(); }
};

TEST_P(OddFilesTest, AFolderAtASavedFilesNameIsPassedOver) {
  // The inner folder keeps the one at the file's name from being empty, so a plain remove of it
  // would fail as well as opening it for writing.
  fs::create_directories(folder_.path() / GetParam() / "inside");
  // Info lines are written in every build with --log dev.
  auto [rc, out] = RunBrinewick("--headless --bot --seconds 20 --log dev --data-dir " + Dir());
  EXPECT_EQ(rc, 0) << out;
  EXPECT_EQ(out.find("terminate"), std::string::npos) << out;
  EXPECT_NE(out.find("headless session ended"), std::string::npos) << out;
  auto [dumpRc, dump] = RunBrinewick("--prefs-dump --data-dir " + Dir(), false);
  EXPECT_EQ(dumpRc, 0);
  EXPECT_EQ(dump.front(), '{') << dump;
}

// Opening a FIFO for writing waits for a reader that never comes: every mode must pass it
// over with one line (the window, headless and the dump all open the log first).
TEST_P(OddFilesTest, AFifoAtASavedFilesNameIsPassedOver) {
  const fs::path fifo = folder_.path() / GetParam();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto [rc, out] = RunBrinewick("--headless --bot --runs 2 --data-dir " + Dir());
  EXPECT_EQ(rc, 0) << out;
  EXPECT_NE(out.find(fifo.string()), std::string::npos) << "one line names it:\n" << out;
  auto [dumpRc, dump] = RunBrinewick("--prefs-dump --data-dir " + Dir(), false);
  EXPECT_EQ(dumpRc, 0);
  EXPECT_EQ(dump.front(), '{') << dump;
  // With SDL's offscreen and dummy drivers the windowed mode runs without a display or a sound
  // card. The same FIFO is still in place, as in the two runs above.
  test::ScopedEnv video{"SDL_VIDEODRIVER", "offscreen"}, audio{"SDL_AUDIODRIVER", "dummy"};
  auto [windowRc, window] = RunBrinewick("--set bench.frames=30 --data-dir " + Dir());
  EXPECT_EQ(windowRc, 0) << window;
}

INSTANTIATE_TEST_SUITE_P(SavedFiles, OddFilesTest,
                         ::testing::Values("prefs.bin", "prefs.bin.prev", "notifications.json",
                                           "remote-config.json", "analytics.jsonl", "brinewick.log",
                                           "leaderboards.sqlite", "brinewick.lock"),
                         [](const auto& info) {
                           // GoogleTest takes only letters, digits and underscores in a test name,
                           // so prefs.bin.prev becomes prefs_bin_prev. The cast is needed because
                           // isalnum is undefined for a negative char.
                           std::string name = info.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST(OddFiles, PrefsDumpEscapesTextThatIsNotUtf8) {
  testing_support::TempFolder folder("dump");
  {
    // The inner scope ends the store's life before the executable opens the same folder.
    svc::EncryptedPrefsStore store(folder.path());
    // FF and FE can never occur in UTF-8, while C3 A9 is a valid two-byte letter: the first pair
    // must come out escaped and the second as it is.
    store.SetString("Name", std::string("ab\xff\xfe") + "\xc3\xa9");
    store.SetInt(std::string("k\x80"), 3);
    ASSERT_TRUE(store.Save());
  }
  auto [rc, out] = RunBrinewick("--prefs-dump --data-dir " + folder.path().string(), false);
  ASSERT_EQ(rc, 0) << out;
  // In the raw literal both backslashes count, so the dump holds two of them before xFF, which a
  // JSON reader takes as one backslash and plain text.
  EXPECT_NE(out.find(R"("Name": "ab\\xFF\\xFE)" "\xc3\xa9\""), std::string::npos) << out;
  EXPECT_NE(out.find(R"("k\\x80": 3)"), std::string::npos) << out;
}

TEST(OddFiles, LinksAtTheLogAndTheAnalyticsAreNotWrittenThrough) {
  testing_support::TempFolder folder("links");
  const fs::path victim = folder.path() / "victim";
  // The temporary stream is closed at the end of this statement, so the text is in the file before
  // the game starts.
  std::ofstream(victim) << "keep me";
  fs::create_symlink(victim, folder.path() / "brinewick.log");
  fs::create_symlink(victim, folder.path() / "analytics.jsonl");
  // Links also wait at two temporary names beside the saved files, so a writer that opened such a
  // name and followed the link would change the victim too.
  fs::create_symlink(victim, folder.path() / "prefs.bin.tmp");
  fs::create_symlink(victim, folder.path() / "notifications.json.tmp");
  auto [rc, out] = RunBrinewick("--headless --bot --runs 1 --data-dir " + folder.path().string());
  EXPECT_EQ(rc, 0) << out;
  EXPECT_EQ(ReadBytes(victim), "keep me");
}

TEST(OddFiles, ASecondCopyOnTheSameDataFolderSaysSoAndExits) {
  testing_support::TempFolder folder("lock");
  const std::string dir = folder.path().string();
  const pid_t first = ::fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    ::execl(BRINEWICK_EXE, BRINEWICK_EXE, "--headless", "--set", "time.ntp-servers=", "--frames", "100000000",
            "--data-dir", dir.c_str(), static_cast<char*>(nullptr));
    // Reached only when exec fails. _Exit ends the child without the test program's exit handlers
    // or a second flush of buffered output it copied at the fork.
    std::_Exit(127);
  }
  // The first copy holds the folder once its log exists.
  for (int i = 0; i < 500 && !fs::exists(folder.path() / "brinewick.log"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  auto [rc, out] = RunBrinewick("--headless --frames 5 --data-dir " + dir);
  EXPECT_EQ(rc, 2);
  EXPECT_EQ(out, "brinewick: another copy of the game is running on the data folder " + dir + "\n");
  auto [windowRc, windowOut] = RunBrinewick("--data-dir " + dir);
  EXPECT_EQ(windowRc, 2) << "the window never opens: " << windowOut;
  // Verifying a replay plays on a folder of its own, so it runs beside the game.
  testing_support::TempFolder recorded("lock-replay");
  auto [botRc, botOut] = RunBrinewick("--headless --bot --runs 1 --data-dir " + recorded.path().string());
  ASSERT_EQ(botRc, 0) << botOut;
  fs::path replay;
  // The order of a directory listing is unspecified, so the run's own file is picked by not being
  // best.bwr.
  for (const auto& e : fs::directory_iterator(recorded.path() / "replays"))
    if (e.path().filename() != "best.bwr") replay = e.path();
  auto [verifyRc, verifyOut] = RunBrinewick("--verify " + replay.string() + " --data-dir " + dir);
  EXPECT_EQ(verifyRc, 0) << verifyOut;
  ::kill(first, SIGKILL);
  // kill only sends the signal. Waiting until the child has ended and been reaped means its open
  // files are closed before the next copy starts on the folder.
  int status = 0;
  ::waitpid(first, &status, 0);
  auto [afterRc, afterOut] = RunBrinewick("--headless --frames 5 --data-dir " + dir);
  EXPECT_EQ(afterRc, 0) << "a killed copy leaves no lock behind: " << afterOut;
}

// A small tmpfs of our own: filled to the last byte, then remounted read-only. Needs the
// right to mount (root in a container has it); skipped without.
TEST(OddFiles, AFullDiskAndAReadOnlyFolderCostLinesNotRuns) {
  testing_support::TempFolder folder("full");
  const std::string mountPoint = folder.path().string();
  testing_support::ScopedTmpfs tmpfs(mountPoint, "256k");
  if (!tmpfs.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << tmpfs.why();
  const std::string dir = mountPoint + "/data";
  auto [firstRc, first] = RunBrinewick("--headless --bot --runs 2 --data-dir " + dir);
  ASSERT_EQ(firstRc, 0) << first;
  // The score saved while there was still room; both later checks compare with it.
  const int coins = svc::EncryptedPrefsStore(dir).GetInt("TotalScore");
  {
    // Writes until the stream reports failure. With 4096-byte blocks a 256 KiB disk takes at most
    // 64, and the scope closes the file before the next run while its blocks stay taken.
    std::ofstream fill(mountPoint + "/fill", std::ios::binary);
    const std::string block(4096, '\0');
    while (fill.write(block.data(), block.size())) {
    }
  }
  auto [fullRc, full] = RunBrinewick("--headless --bot --runs 6 --data-dir " + dir);
  EXPECT_EQ(fullRc, 0) << full;
  const std::string failed = "prefs: could not save " + dir + "/prefs.bin: No space left on device";
  EXPECT_NE(full.find(failed), std::string::npos) << full;
  // The message followed by a newline is the report of a failure and must occur once; followed by
  // a space and a bracket it is the closing count, so the two searches do not mix.
  EXPECT_EQ(Occurrences(full, failed + "\n"), 1) << "said once, not once a save:\n" << full;
  EXPECT_NE(full.find(failed + " ("), std::string::npos) << "and counted at the end:\n" << full;
  EXPECT_EQ(Occurrences(full, "Replay: cannot keep runs"), 2) << full;
  EXPECT_EQ(svc::EncryptedPrefsStore(dir).GetInt("TotalScore"), coins) << "the last good generation is whole";
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();

  // The filler must go while the mount is still writable. The remount then needs no file on it
  // open for writing, or Linux refuses it as busy.
  fs::remove(mountPoint + "/fill");
  ASSERT_EQ(::mount("tmpfs", mountPoint.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=256k"), 0);
  auto [roRc, ro] = RunBrinewick("--headless --bot --runs 2 --data-dir " + dir);
  EXPECT_EQ(roRc, 0) << ro;
  // Nothing is even tried: one line says so, and no save fails after it.
  EXPECT_NE(ro.find("brinewick: the data folder " + dir + " cannot be written (Read-only file system); "
                    "running without the lock: nothing is saved this session"),
            std::string::npos)
      << ro;
  EXPECT_EQ(ro.find("cannot create a temp file"), std::string::npos) << ro;
  EXPECT_EQ(ro.find("could not save"), std::string::npos) << ro;
  EXPECT_EQ(svc::EncryptedPrefsStore(dir).GetInt("TotalScore"), coins);
}

}  // namespace
