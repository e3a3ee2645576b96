/*
 * Checks that a shared picture is written inside the data folder and that shared text reaches the
 * clipboard. ShareService derives one picture path from its folder; WritePicture fills it, and
 * HasPicture accepts neither a link nor a folder found there. Share builds one text from the
 * message and the link and hands it to a clipboard that records the texts in order.
 */
#include "services/ShareService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "services/RecordingClipboard.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

struct ShareServiceTest : ::testing::Test {
  testing_support::TempFolder folder{"share"};
  fs::path data = folder.path() / "data";
  svc::RecordingClipboard clipboard;
  // Built from data and clipboard, and data from folder, so the members must keep this order.
  svc::ShareService service{data.string(), clipboard};
  const std::vector<uint8_t> jpeg{0xFF, 0xD8, 0x01, 0x02, 0xFF, 0xD9};

  static std::string Read(const fs::path& p) {
    // Binary mode keeps the bytes unchanged on each platform, so they can be compared one by one.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(ShareServiceTest, ThePictureIsWrittenInsideTheDataFolderAndNothingElseIsLeft) {
  EXPECT_EQ(service.PicturePath(), (data / "icon.jpg").string());
  EXPECT_FALSE(service.HasPicture());
  ASSERT_TRUE(service.WritePicture(jpeg));
  EXPECT_TRUE(service.HasPicture());
  EXPECT_EQ(Read(data / "icon.jpg"), std::string(jpeg.begin(), jpeg.end()));
  std::vector<std::string> files;
  // Listing the folder also finds a leftover whose name the test doesn't know.
  for (const auto& e : fs::directory_iterator(data)) files.push_back(e.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{"icon.jpg"});
  EXPECT_FALSE(service.WritePicture({})) << "no bytes, no picture";
}

TEST_F(ShareServiceTest, ALinkInThePicturesPlaceIsReplacedNeverWrittenThrough) {
  fs::create_directories(data);
  const fs::path outside = folder.path() / "outside.txt";
  std::ofstream(outside) << "keep";
  // Opening the path for writing would follow the link and overwrite outside.txt, so the picture
  // has to take the place of the link itself.
  fs::create_symlink(outside, data / "icon.jpg");
  EXPECT_FALSE(service.HasPicture()) << "a link is not the picture";

  ASSERT_TRUE(service.WritePicture(jpeg));
  EXPECT_EQ(Read(outside), "keep");
  EXPECT_FALSE(fs::is_symlink(data / "icon.jpg"));
  EXPECT_TRUE(service.HasPicture());

  // Removes the picture written above so that a folder can take its name.
  fs::remove(data / "icon.jpg");
  fs::create_directory(data / "icon.jpg");
  EXPECT_FALSE(service.HasPicture());
  EXPECT_FALSE(service.WritePicture(jpeg)) << "a folder in its place is left alone";
}

TEST_F(ShareServiceTest, WithoutADataFolderThereIsNoPicture) {
  svc::ShareService nowhere("", clipboard);
  // The path is empty and not a bare "icon.jpg", which would point into the current folder.
  EXPECT_EQ(nowhere.PicturePath(), "");
  EXPECT_FALSE(nowhere.HasPicture());
  EXPECT_FALSE(nowhere.WritePicture(jpeg)) << "never at the root of the file system";
}

TEST_F(ShareServiceTest, TheClipboardGetsTheTextWithTheLinkOnItsOwnLine) {
  // The second field is the picture's path and doesn't reach the clipboard. A line break is added
  // only between a text and a link that are both present, so the other two calls give a single
  // line.
  EXPECT_TRUE(service.Share({"I've got 5", (data / "icon.jpg").string(), "https://example.org/b"}));
  EXPECT_TRUE(service.Share({"No link", "", ""}));
  EXPECT_TRUE(service.Share({"", "", "https://example.org/only"}));
  EXPECT_EQ(clipboard.texts(),
            (std::vector<std::string>{"I've got 5\nhttps://example.org/b", "No link", "https://example.org/only"}));
}

}  // namespace
