/*
 * Runs SafeFile against a temporary folder holding links, folders, FIFOs and a socket, and checks
 * both what each call returns and the reason it leaves in why. Refusals are followed by a look at
 * the files themselves, since a refused call must leave existing content as it was.
 */
#include "engine/core/SafeFile.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using eng::SafeFile;

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// string.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SafeFile, ReplaceSwapsALinkAtTheNameForTheFileAndLeavesItsTargetAlone) {
  testing_support::TempFolder folder("safefile");
  const fs::path victim = folder.path() / "victim", path = folder.path() / "saved.json";
  std::ofstream(victim) << "keep me";
  // The link sits at the very name to be written. Writing through it would overwrite the victim,
  // so Replace has to put a file of its own in the link's place.
  fs::create_symlink(victim, path);
  std::string why;
  ASSERT_TRUE(SafeFile::Replace(path, "new", why)) << why;
  EXPECT_FALSE(fs::is_symlink(path));
  EXPECT_EQ(ReadBytes(path), "new");
  EXPECT_EQ(ReadBytes(victim), "keep me");
  EXPECT_EQ((fs::status(path).permissions() & fs::perms::others_read), fs::perms::none);

  bool asked = false;
  // The last argument can veto the replace: it returns false and its reason comes back through
  // why.
  EXPECT_FALSE(SafeFile::Replace(path, "refused", why, [&](std::string& reason) {
    asked = true;
    reason = "not now";
    return false;
  }));
  EXPECT_TRUE(asked);
  EXPECT_EQ(why, "not now");
  EXPECT_EQ(ReadBytes(path), "new") << "a refused replace leaves the file";
  // The two entries are the victim and saved.json. A temporary file left behind would make three.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2) << "no temp left";
}

TEST(SafeFile, AppendNeverGoesThroughALinkOrIntoAFolder) {
  testing_support::TempFolder folder("safefile");
  const fs::path victim = folder.path() / "victim";
  std::ofstream(victim) << "keep me";
  fs::create_symlink(victim, folder.path() / "linked.log");
  fs::create_directory(folder.path() / "folder.log");
  std::string why;
  EXPECT_EQ(SafeFile::OpenAppend(folder.path() / "linked.log", why), nullptr);
  EXPECT_EQ(SafeFile::OpenAppend(folder.path() / "folder.log", why), nullptr);
  EXPECT_EQ(SafeFile::OpenFresh(folder.path() / "linked.log", why), nullptr);
  EXPECT_EQ(ReadBytes(victim), "keep me");
  // A name that doesn't exist yet must open, so the refusals above are due to the kind of entry
  // and not to the folder.
  std::FILE* log = SafeFile::OpenAppend(folder.path() / "fresh.log", why);
  ASSERT_NE(log, nullptr) << why;
  std::fputs("a line\n", log);
  std::fclose(log);
  EXPECT_EQ(ReadBytes(folder.path() / "fresh.log"), "a line\n");
}

// Opening a FIFO for writing waits for a reader; with a reader it opens, and is still no
// log. Neither may hold the launch, and a socket or a folder is no file either.
TEST(SafeFile, AppendAndTheLockRefuseWhatIsNoFileWithoutWaiting) {
  testing_support::TempFolder folder("safefile");
  const fs::path dir = folder.path();
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((dir / "read-fifo").c_str(), 0600), 0);
  // O_NONBLOCK lets the read end open with no writer present. While it is held, opening
  // "read-fifo" for writing would succeed at once, so the refusal has to come from looking at the
  // file's kind.
  const int reader = ::open((dir / "read-fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", (dir / "socket").c_str());
  // Binding creates the socket's entry in the folder, which is what the "socket" case tries to
  // open.
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  fs::create_directory(dir / "folder");
  struct Case {
    const char* name;
    const char* why;
  } cases[] = {{"fifo", "not a regular file"},
               {"read-fifo", "not a regular file"},
               {"socket", "not a regular file"},
               {"folder", "a directory, not a file"}};
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(SafeFile::OpenAppend(dir / c.name, why), nullptr) << c.name;
    EXPECT_EQ(why, c.why) << c.name;
    // Cleared so that the check on OpenLock can't pass on the reason OpenAppend left.
    why.clear();
    EXPECT_EQ(SafeFile::OpenLock(dir / c.name, why), -1) << c.name;
    EXPECT_EQ(why, c.why) << c.name;
  }
  ::close(reader);
  ::close(sock);
}

TEST(SafeFile, ReadCappedChecksTheKindAndTheSizeFirst) {
  testing_support::TempFolder folder("safefile");
  const fs::path dir = folder.path();
  // The limit is inclusive: with a cap of 100, a file of 100 bytes is read and one of 101 is
  // refused.
  std::ofstream(dir / "exact") << std::string(100, 'x');
  std::ofstream(dir / "over") << std::string(101, 'x');
  fs::create_directory(dir / "folder");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  struct Case {
    const char* name;
    SafeFile::Read read;
    const char* why;
  } cases[] = {{"exact", SafeFile::Read::Ok, ""},
               {"over", SafeFile::Read::Refused, "too large (101 bytes, at most 100)"},
               {"folder", SafeFile::Read::Refused, "a directory, not a file"},
               {"fifo", SafeFile::Read::Refused, "not a regular file"},
               {"missing", SafeFile::Read::Missing, ""}};
  for (const Case& c : cases) {
    std::string text, why;
    EXPECT_EQ(SafeFile::ReadCapped(dir / c.name, 100, text, why), c.read) << c.name;
    EXPECT_EQ(why, c.why) << c.name;
    // Text stays empty unless the read is Ok. A missing file also leaves why empty and has a
    // result of its own, so a caller can tell it from a refusal.
    EXPECT_EQ(text.size(), c.read == SafeFile::Read::Ok ? 100u : 0u) << c.name;
  }
}

}  // namespace
