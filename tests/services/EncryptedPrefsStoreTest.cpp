/*
 * Checks an encrypted key-value store through its public calls and through the files it leaves in
 * a temporary folder. A test usually sets values, saves, and opens a second store on the same
 * folder to see what really reached the disk. A save writes prefs.bin and keeps the save before it
 * as prefs.bin.prev, so damage to the newer file can cost one generation at most when the older
 * one is good. Parameterized tests damage or replace those files before opening, and the last test
 * kills a saving process at varied moments.
 */
#include "services/EncryptedPrefsStore.h"

#include <gtest/gtest.h>

#include "support/TempFolder.h"
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace fs = std::filesystem;
using svc::EncryptedPrefsStore;
using svc::PrefsType;

namespace {

// A file that cannot be opened reads as an empty string, so a caller that depends on the content
// has to check for that itself.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// XOR with a non-zero mask changes the byte whatever its value was. An offset past the end makes
// at() throw, so a case cannot pass by damaging nothing.
void FlipByte(const fs::path& path, std::size_t offset) {
  std::string bytes = ReadBytes(path);
  bytes.at(offset) ^= 0x5a;
  WriteBytes(path, bytes);
}

// Looks only at the top level of the folder and matches folders as well as files. Directory order
// is unspecified, so callers compare by count or membership.
std::vector<fs::path> DamagedFiles(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().find(".damaged-") != std::string::npos) {
      found.push_back(entry.path());
    }
  }
  return found;
}

// Counts lines, not occurrences: a line that holds the text twice still counts once.
int LinesContaining(const eng::LogCapture& log, std::string_view part) {
  return int(std::count_if(log.Lines().begin(), log.Lines().end(), [&](const eng::LogLine& l) {
    return l.text.find(part) != std::string::npos;
  }));
}

// One generation per value, each holding TotalScore = value.
void SaveGenerations(const fs::path& folder, std::vector<int> values,
                     std::string_view keyText = EncryptedPrefsStore::kDefaultKeyText) {
  // One store makes all the saves, so with {1, 2} the current file ends up holding 2 and the
  // previous file 1. With {1} there is no previous file.
  EncryptedPrefsStore store(folder, keyText);
  for (int v : values) {
    store.SetInt("TotalScore", v);
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_TRUE(store.Save());
  }
}

class EncryptedPrefsStoreTest : public ::testing::Test {
 protected:
  // Must stay declared before dir_, which is initialized from it.
  testing_support::TempFolder folder_{"prefs"};
  fs::path dir_ = folder_.path();
};

TEST_F(EncryptedPrefsStoreTest, ValuesSurviveReopenWithTheirTypes) {
  {
    EncryptedPrefsStore store(dir_);
    store.SetInt("TotalScore", 41);
    store.SetInt("Lowest", INT_MIN);
    store.SetInt("Highest", INT_MAX);
    store.SetBool("SoundEnabled", true);
    store.SetBool("VibroEnabled", false);
    store.SetString("Name", "Brïne \"wick\"\n\t");
    store.SetString("Empty", "");
    // The store is destroyed at the end of this block, so the checks below can only see what was
    // saved.
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(store.Generation(), 1u);
  }
  EncryptedPrefsStore store(dir_);
  EXPECT_EQ(store.Generation(), 1u);
  EXPECT_EQ(store.GetInt("TotalScore"), 41);
  EXPECT_EQ(store.GetInt("Lowest"), INT_MIN);
  EXPECT_EQ(store.GetInt("Highest"), INT_MAX);
  EXPECT_TRUE(store.GetBool("SoundEnabled"));
  // The default is the opposite of the stored value, so a lost key would show up as true.
  EXPECT_FALSE(store.GetBool("VibroEnabled", true));
  EXPECT_EQ(store.GetString("Name"), "Brïne \"wick\"\n\t");
  EXPECT_TRUE(store.HasKey("Empty"));
  // A stored empty string is a value of its own and must not fall back to the default.
  EXPECT_EQ(store.GetString("Empty", "default"), "");
  EXPECT_EQ(store.TypeOf("VibroEnabled"), PrefsType::Bool);

  // Absent keys and keys of another type read as the default.
  EXPECT_FALSE(store.HasKey("FirstStart"));
  EXPECT_FALSE(store.GetBool("FirstStart"));
  EXPECT_EQ(store.GetInt("FirstStart", 7), 7);
  EXPECT_EQ(store.GetString("FirstStart", "none"), "none");
  // "Name" holds a string, so reading it as an integer gives the default and no conversion is
  // tried.
  EXPECT_EQ(store.GetInt("Name", -1), -1);
  EXPECT_FALSE(store.GetBool("TotalScore"));

  const nlohmann::json expected = {
      {"Empty", ""},          {"Highest", INT_MAX},      {"Lowest", INT_MIN},
      {"Name", "Brïne \"wick\"\n\t"}, {"SoundEnabled", true}, {"TotalScore", 41},
      {"VibroEnabled", false}};
  // Comparing the whole object also catches extra keys and values stored under the wrong type.
  EXPECT_EQ(store.ToJson(), expected);
}

TEST_F(EncryptedPrefsStoreTest, ChangesAreImmediateButOnlySaveReachesTheDisk) {
  EncryptedPrefsStore store(dir_);
  store.SetInt("BestScore", 3);
  store.SetString("Seen", "yes");
  store.SetBool("MusicEnabled", true);
  EXPECT_EQ(store.GetInt("BestScore"), 3);
  // A temporary second store on the same folder sees only the disk, while the first one still
  // holds the unsaved change.
  EXPECT_FALSE(EncryptedPrefsStore(dir_).HasKey("BestScore"));

  ASSERT_TRUE(store.Save());
  store.SetInt("BestScore", 4);
  store.DeleteKey("Seen");
  EXPECT_FALSE(store.HasKey("Seen"));
  // Memory holds 4 by now, but the last save wrote 3. "Seen" is likewise gone only in memory until
  // the next save.
  EXPECT_EQ(EncryptedPrefsStore(dir_).GetInt("BestScore"), 3);

  ASSERT_TRUE(store.Save());
  EXPECT_EQ(EncryptedPrefsStore(dir_).Keys(),
            (std::vector<std::string>{"BestScore", "MusicEnabled"}));
  EXPECT_EQ(EncryptedPrefsStore(dir_).GetInt("BestScore"), 4);

  store.DeleteAll();
  ASSERT_TRUE(store.Save());
  EXPECT_TRUE(EncryptedPrefsStore(dir_).Keys().empty());
}

TEST_F(EncryptedPrefsStoreTest, FilesHoldNoKeyNameOrValueInTheClear) {
  // Key names, a string, the digits of a number and the word for a boolean: each would be found if
  // the values were written as plain text.
  const std::vector<std::string> needles = {"DoubleLettersEnabled", "NotificationsEnabled",
                                            "TotalScore", "PlayerNickname", "Captain Brine",
                                            "987654321", "true"};
  {
    EncryptedPrefsStore store(dir_);
    store.SetBool("DoubleLettersEnabled", true);
    store.SetBool("NotificationsEnabled", true);
    store.SetInt("TotalScore", 987654321);
    store.SetString("PlayerNickname", "Captain Brine");
    ASSERT_TRUE(store.Save());
    ASSERT_TRUE(store.Save());  // the same values twice: a previous generation too
  }
  const std::string current = ReadBytes(dir_ / "prefs.bin");
  const std::string previous = ReadBytes(dir_ / "prefs.bin.prev");
  ASSERT_FALSE(current.empty());
  // Equal values give equal sizes, so the comparison below is about content and not length.
  ASSERT_EQ(current.size(), previous.size());
  // The first 16 bytes are left out because the generation counter sits there (byte 8 belongs to
  // it) and would differ between the two saves anyway.
  EXPECT_NE(current.substr(16), previous.substr(16)) << "each save takes a fresh nonce";
  for (const fs::path& file : {dir_ / "prefs.bin", dir_ / "prefs.bin.prev"}) {
    const std::string bytes = ReadBytes(file);
    for (const std::string& needle : needles) {
      EXPECT_EQ(bytes.find(needle), std::string::npos) << needle << " in " << file;
    }
  }
}

// One way to damage the files. The name becomes part of the test name, so it must be unique and
// made of characters valid in an identifier.
struct DamageCase {
  const char* name;
  std::function<void(const fs::path& folder)> prepare;
  std::optional<int> expectedTotal;  // empty: the store starts empty
  // Used twice: as the number of damaged files found afterwards and as the number of error lines
  // logged.
  int movedAside;
};

class EncryptedPrefsStoreDamageTest : public EncryptedPrefsStoreTest,
                                      public ::testing::WithParamInterface<DamageCase> {};

TEST_P(EncryptedPrefsStoreDamageTest, DamagedFileIsMovedAsideAndKept) {
  GetParam().prepare(dir_);
  // The bytes are taken before the store opens, because opening is what moves damaged files away
  // from these names.
  std::vector<std::string> damagedBytes;
  for (const char* name : {"prefs.bin", "prefs.bin.prev"}) {
    if (fs::exists(dir_ / name)) damagedBytes.push_back(ReadBytes(dir_ / name));
  }

  // Capturing starts after the preparation, so messages from the stores that built the files are
  // not counted.
  eng::LogCapture log;
  {
    EncryptedPrefsStore store(dir_);
    if (GetParam().expectedTotal) {
      EXPECT_EQ(store.GetInt("TotalScore", -1), *GetParam().expectedTotal);
    } else {
      EXPECT_TRUE(store.Keys().empty());
    }
    store.SetInt("TotalScore", 99);
    EXPECT_TRUE(store.Save());
    // The second save turns the first into the previous generation. Both file names are then
    // rewritten, and a damaged file left under either would be lost.
    EXPECT_TRUE(store.Save());
  }

  int errors = 0;
  for (const eng::LogLine& line : log.Lines()) {
    if (line.level != eng::LogLevel::Error) continue;
    ++errors;
    // The text stops at "prefs.bin" so that it matches whether the current or the previous file
    // was moved.
    EXPECT_NE(line.text.find("moved aside to prefs.bin"), std::string::npos) << line.text;
  }
  EXPECT_EQ(errors, GetParam().movedAside);

  // The moved-aside files survive the later saves byte for byte.
  const std::vector<fs::path> aside = DamagedFiles(dir_);
  ASSERT_EQ(int(aside.size()), GetParam().movedAside);
  for (const fs::path& file : aside) {
    EXPECT_NE(std::find(damagedBytes.begin(), damagedBytes.end(), ReadBytes(file)),
              damagedBytes.end())
        << file;
  }
  // The store must be fully usable after the recovery, so the value saved over the damage has to
  // load.
  EXPECT_EQ(EncryptedPrefsStore(dir_).GetInt("TotalScore"), 99);
}

// At namespace scope, so the captureless lambdas below can use these names directly.
const fs::path kCurrent = "prefs.bin";
const fs::path kPrevious = "prefs.bin.prev";

// Where one good generation is left, the expected total is 1, the value of the older save. Where
// none is left, the store starts empty.
INSTANTIATE_TEST_SUITE_P(
    EncryptedPrefsStore, EncryptedPrefsStoreDamageTest,
    ::testing::Values(
        DamageCase{"CipherByteFlippedWithGoodPrevious",
                   [](const fs::path& d) {
                     SaveGenerations(d, {1, 2});
                     // Counted from the end of the file, so the position follows the file's size.
                     FlipByte(d / kCurrent, fs::file_size(d / kCurrent) - 20);
                   },
                   1, 1},
        DamageCase{"HeaderEditedWithGoodPrevious",
                   [](const fs::path& d) {
                     // Only the counter is changed here. The file must still be refused, so the
                     // check has to cover the header as well as the encrypted values.
                     SaveGenerations(d, {1, 2});
                     FlipByte(d / kCurrent, 8);  // the generation counter
                   },
                   1, 1},
        DamageCase{"BothGenerationsDamaged",
                   [](const fs::path& d) {
                     SaveGenerations(d, {1, 2});
                     // Different offsets in the two files. Neither can be loaded, so both are
                     // moved aside.
                     FlipByte(d / kCurrent, 30);
                     FlipByte(d / kPrevious, 50);
                   },
                   std::nullopt, 2},
        DamageCase{"TruncatedWithoutPrevious",
                   [](const fs::path& d) {
                     SaveGenerations(d, {1});
                     fs::resize_file(d / kCurrent, fs::file_size(d / kCurrent) / 2);
                   },
                   std::nullopt, 1},
        DamageCase{"TruncatedToAFewBytesWithGoodPrevious",
                   [](const fs::path& d) {
                     SaveGenerations(d, {1, 2});
                     // Three bytes end before the counter at offset 8, so the length has to be
                     // checked before header fields are read.
                     fs::resize_file(d / kCurrent, 3);
                   },
                   1, 1},
        DamageCase{"EncryptedWithAnotherKeyText",
                   [](const fs::path& d) {
                     // The file itself is intact but cannot be read with the default key text. It
                     // is treated like a damaged one: kept aside, not overwritten.
                     SaveGenerations(d, {1}, "another key text, 32 characters.");
                   },
                   std::nullopt, 1}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

TEST_F(EncryptedPrefsStoreTest, MissingDataFolderIsCreated) {
  const fs::path nested = dir_ / "data" / "brinewick";
  EncryptedPrefsStore store(nested);
  // Two folder levels are missing, and they must exist as soon as the constructor returns, before
  // any save.
  EXPECT_TRUE(fs::is_directory(nested));
  store.SetInt("GamesPlayed", 1);
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(EncryptedPrefsStore(nested).GetInt("GamesPlayed"), 1);
}

TEST_F(EncryptedPrefsStoreTest, FailedSaveReturnsFalseAndKeepsTheValues) {
  eng::LogCapture log;
  {
    // A folder that cannot be created: the store still works in memory.
    WriteBytes(dir_ / "not-a-folder", "x");
    // The path is a plain file, so no folder can be made there. Opening must not throw, and the
    // values then live in memory only.
    EncryptedPrefsStore store(dir_ / "not-a-folder");
    store.SetInt("GamesPlayed", 5);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.GetInt("GamesPlayed"), 5);
  }
  EXPECT_EQ(LinesContaining(log, "could not save"), 1);

  // The folder is replaced by a file while the store is open: fails even for root.
  const fs::path folder = dir_ / "data";
  EncryptedPrefsStore store(folder);
  store.SetInt("GamesPlayed", 1);
  // Puts a good generation on disk first, so that the failing save below has something it could
  // harm.
  ASSERT_TRUE(store.Save());
  // Takes the folder and its saved file away from under the open store. The plain file written
  // next blocks the path.
  fs::rename(folder, dir_ / "kept");
  WriteBytes(folder, "x");
  store.SetInt("GamesPlayed", 2);
  // Drops the earlier messages so that the count below covers just this one save.
  log.Clear();
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(LinesContaining(log, "could not save"), 1);
  EXPECT_EQ(store.GetInt("GamesPlayed"), 2);
  // The generation saved earlier is untouched by the failed save.
  EXPECT_EQ(EncryptedPrefsStore(dir_ / "kept").GetInt("GamesPlayed"), 1);

  // With the path free again, the same store must recreate the folder by itself and write the
  // value it kept in memory.
  fs::remove(folder);
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(EncryptedPrefsStore(folder).GetInt("GamesPlayed"), 2);
}

TEST_F(EncryptedPrefsStoreTest, ThingsPlantedAtTheOldTempNameAreNeitherFollowedNorInTheWay) {
  // If a save opened prefs.bin.tmp for writing, it would go through the link and overwrite this
  // file.
  WriteBytes(dir_ / "victim", "keep me");
  fs::create_symlink(dir_ / "victim", dir_ / "prefs.bin.tmp");
  fs::create_directory(dir_ / "prefs.bin.tmp-0-0");
  EncryptedPrefsStore store(dir_);
  for (int n = 1; n <= 3; ++n) {
    store.SetInt("GamesPlayed", n);
    ASSERT_TRUE(store.Save());
  }
  EXPECT_EQ(ReadBytes(dir_ / "victim"), "keep me");
  // The link must also still be there: a save may not replace or delete what it did not create.
  EXPECT_TRUE(fs::is_symlink(dir_ / "prefs.bin.tmp"));
  EXPECT_EQ(EncryptedPrefsStore(dir_).GetInt("GamesPlayed"), 3);
  int temps = 0;
  // The trailing dash in the prefix leaves out the planted link, so only the folder
  // "prefs.bin.tmp-0-0" should be counted.
  for (const auto& entry : fs::directory_iterator(dir_))
    if (entry.path().filename().string().rfind("prefs.bin.tmp-", 0) == 0) ++temps;
  EXPECT_EQ(temps, 1) << "only the planted folder: no temp file is left behind";
}

TEST_F(EncryptedPrefsStoreTest, TempFilesOfAKilledSaveGoAtTheNextOpen) {
  // A child that is gone for sure: its pid names the leftover.
  const pid_t gone = ::fork();
  // _Exit skips exit handlers and stream flushing, which would otherwise run a second time in the
  // copied process. The wait below then reaps the child, so its pid no longer names a process.
  if (gone == 0) std::_Exit(0);
  ::waitpid(gone, nullptr, 0);
  const fs::path leftover = dir_ / ("prefs.bin.tmp-" + std::to_string(gone) + "-00ff00ff00ff00ff");
  // The parent of the test process stands for another writer that is still alive, so the cleanup
  // has to look at the pid and not just at the name.
  const fs::path ours = dir_ / ("prefs.bin.tmp-" + std::to_string(::getppid()) + "-1");
  WriteBytes(leftover, "half a save");
  WriteBytes(ours, "a live writer's");
  EncryptedPrefsStore store(dir_);
  EXPECT_FALSE(fs::exists(leftover));
  EXPECT_TRUE(fs::exists(ours)) << "a running process may still be writing it";
}

// What is at the store's names, made in the folder before the store opens.
struct OddFile {
  const char* name;
  std::function<void(const fs::path& dir)> plant;
};

class EncryptedPrefsStoreOddFileTest : public EncryptedPrefsStoreTest,
                                       public ::testing::WithParamInterface<OddFile> {};

// Whatever sits at the file names, opening must not throw or hang, must log one line, and must
// leave both names free for later saves.
TEST_P(EncryptedPrefsStoreOddFileTest, OpensEmptyWithOneLineAndSavesAfterwards) {
  GetParam().plant(dir_);
  eng::LogCapture log;
  // Optional, so the store can be built inside the ASSERT and still be used after it.
  std::optional<EncryptedPrefsStore> store;
  ASSERT_NO_THROW(store.emplace(dir_));
  EXPECT_TRUE(store->Keys().empty());
  EXPECT_EQ(LinesContaining(log, "is unreadable"), 1);
  store->SetInt("TotalScore", 9);
  EXPECT_TRUE(store->Save());
  EXPECT_TRUE(store->Save()) << "a second save keeps a previous generation";
  EXPECT_EQ(EncryptedPrefsStore(dir_).GetInt("TotalScore"), 9);
  EXPECT_EQ(DamagedFiles(dir_).size(), 1u) << "what was there is kept aside";
}

// The planted folders hold a subfolder, so they cannot be removed as empty ones. The FIFO has no
// writer, so a plain blocking open for reading would hang the test.
INSTANTIATE_TEST_SUITE_P(
    Planted, EncryptedPrefsStoreOddFileTest,
    ::testing::Values(
        OddFile{"CurrentIsAFolder", [](const fs::path& d) { fs::create_directories(d / "prefs.bin" / "x"); }},
        OddFile{"PreviousIsAFolderAndNoCurrent",
                [](const fs::path& d) { fs::create_directories(d / "prefs.bin.prev" / "x"); }},
        OddFile{"CurrentIsAFifo", [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "prefs.bin").c_str(), 0600), 0); }},
        // Sparse: costs no disk, and is refused before a byte of it is read.
        OddFile{"CurrentIsTwoGigabytes",
                [](const fs::path& d) {
                  WriteBytes(d / "prefs.bin", "BWPF");
                  // 2 << 30 is 2147483648, one more than a 32-bit int can hold, hence the wider
                  // type.
                  fs::resize_file(d / "prefs.bin", std::uintmax_t(2) << 30);
                }}),
    [](const ::testing::TestParamInfo<OddFile>& info) { return std::string(info.param.name); });

// Keys that a saver always writes together for counter n.
void WriteGeneration(EncryptedPrefsStore& store, int n) {
  // The values all derive from n, so a mix of two saves shows up as a mismatch.
  store.SetInt("n", n);
  store.SetInt("copy", n);
  store.SetBool("even", n % 2 == 0);
  // The padding makes the length vary from save to save: n = 38 gives one '~' and then "38".
  store.SetString("text", std::string(std::size_t(n % 37), '~') + std::to_string(n));
}

// Child process: reports the counter it loaded, then saves n+1, n+2, ... reporting each
// completed save, until it is killed.
[[noreturn]] void RunSaver(const fs::path& dir, int report) {
  EncryptedPrefsStore store(dir);
  std::int32_t n = store.GetInt("n");
  // Four bytes are written to a pipe in one piece, so the parent never reads half a number.
  if (::write(report, &n, sizeof n) != sizeof n) std::_Exit(1);
  for (int i = 0; i < 100000; ++i) {
    WriteGeneration(store, ++n);
    // The report comes after Save has returned true. A kill between the two leaves a generation on
    // disk that was never reported.
    if (store.Save() && ::write(report, &n, sizeof n) != sizeof n) std::_Exit(1);
  }
  std::_Exit(0);
}

TEST_F(EncryptedPrefsStoreTest, SaveKilledAtAnyMomentLeavesOneCompleteGeneration) {
  // Carries the counter found at the end of one round into the next, where the new child must load
  // the same one.
  int onDisk = 0;
  for (int round = 0; round < 30; ++round) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      RunSaver(dir_, pipeFds[1]);
    }
    ::close(pipeFds[1]);

    std::int32_t loaded = -1;
    // Blocks until the child has opened the store, so the delay below runs from the start of its
    // saves and not from the fork.
    const bool started = ::read(pipeFds[0], &loaded, sizeof loaded) == sizeof loaded;
    // Spreads the kill moments in a repeatable way: rounds 0, 1, 2 and 3 wait 0, 1919, 838 and
    // 2757 microseconds.
    if (started) ::usleep(useconds_t((round * 7919) % 3000));  // 0..3 ms into the saves
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // Checked only after the kill and the wait, so a failure here leaves no child running.
    ASSERT_TRUE(started);
    EXPECT_EQ(loaded, onDisk);

    std::int32_t lastCompleted = loaded;
    // Drains the reports left in the pipe. The read ends with 0 once no write end is open, which
    // is why the parent closed its own copy and the child must be dead by now.
    for (std::int32_t n; ::read(pipeFds[0], &n, sizeof n) == sizeof n;) lastCompleted = n;
    ::close(pipeFds[0]);

    EncryptedPrefsStore store(dir_);
    const int n = store.GetInt("n");
    SCOPED_TRACE("round " + std::to_string(round) + ", n " + std::to_string(n));
    // One more than the last report is allowed, because the kill can fall after the save is
    // complete but before it is reported.
    EXPECT_TRUE(n == lastCompleted || n == lastCompleted + 1) << "last completed " << lastCompleted;
    // n is 0 if no save has completed yet, and then the other keys do not exist.
    if (n > 0) {
      EXPECT_EQ(store.GetInt("copy", -1), n);
      // The default is the wrong answer on purpose, so a missing key fails the check.
      EXPECT_EQ(store.GetBool("even", n % 2 != 0), n % 2 == 0);
      EXPECT_EQ(store.GetString("text"), std::string(std::size_t(n % 37), '~') + std::to_string(n));
    }
    onDisk = n;
  }
  // Over all the rounds, no killed save may have left a file that the store took for damaged.
  EXPECT_TRUE(DamagedFiles(dir_).empty());
}

}  // namespace
