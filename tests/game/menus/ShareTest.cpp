/*
 * Shares a run's score and checks the three results of a press: the text on the clipboard, the
 * picture in the data folder, and the log lines that tell which path was taken. The button works
 * on the end screen, so most tests play a run first and then press it. A recording clipboard
 * stands in for the installed one during a test, so nothing reaches the real clipboard. The
 * picture is written when it is missing and reused otherwise.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/FrontEndTestKit.h"
#include "engine/core/Log.h"
#include "services/Clipboard.h"
#include "services/RecordingClipboard.h"

namespace {

using front_end_test::FrontEndFixture;
namespace fs = std::filesystem;

struct ShareTest : FrontEndFixture {
  svc::RecordingClipboard clipboard;
  // Holds the clipboard that was installed before the test. TearDown must put it back while the
  // recording one still exists, since Install was given a pointer to a member of this fixture.
  svc::Clipboard* previous = nullptr;

  void SetUp() override {
    FrontEndFixture::SetUp();
    previous = svc::Clipboard::Install(&clipboard);
  }
  void TearDown() override {
    svc::Clipboard::Install(previous);
    FrontEndFixture::TearDown();
  }

  // A run that scored `score`, and its end screen with play back on.
  void EndRunWith(int score) {
    RunAndDie(score);
    FinishRun();
  }
  // Built from dataDir at each call, so it follows the folder in use.
  fs::path Picture() { return fs::path(dataDir) / "icon.jpg"; }
  std::vector<char> PictureBytes() {
    std::ifstream in(Picture(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Keeps the lines with the share prefix in the order they were logged, so a test can compare the
  // whole sequence and notice an extra step as well as a missing one.
  std::vector<std::string> ShareLines(const eng::LogCapture& log) {
    std::vector<std::string> out;
    for (const eng::LogLine& l : log.Lines())
      if (l.text.rfind("UIM: ", 0) == 0) out.push_back(l.text);
    return out;
  }
};

TEST_F(ShareTest, TheShareButtonComesWithTheEndOfRunScreenOnly) {
  Boot();
  EXPECT_FALSE(Shown("ShareButton")) << "nothing to share on the start screen";
  eng::LogCapture log;
  Click("ShareButton");
  EXPECT_TRUE(log.Contains("UIM: Share pressed while the button is hidden, ignored"));
  EXPECT_TRUE(clipboard.texts().empty());
  EXPECT_FALSE(fs::exists(Picture()));

  EndRunWith(4);
  EXPECT_TRUE(Shown("EndGameNode"));
  EXPECT_TRUE(Shown("ShareButton"));
  Press("PlayButton");
  Frames(2);
  // The second run below differs: the logo is gone by then and the end screen fades out, which
  // leaves the button on screen for a moment while the run is already going.
  EXPECT_FALSE(Shown("ShareButton")) << "with the logo still up, play takes the end screen away at once";
  EndRunWith(5);
  EXPECT_TRUE(Shown("ShareButton"));
  Press("PlayButton");
  // Clears the refusal logged at the start, so the next check can match only this press.
  log.Clear();
  Click("ShareButton");  // the end screen is still fading out behind the run
  EXPECT_TRUE(log.Contains("UIM: Share pressed during a run, ignored"));
  EXPECT_TRUE(clipboard.texts().empty());
  Seconds(0.6);
  EXPECT_FALSE(Shown("ShareButton"));
}

TEST_F(ShareTest, TheFirstShareWritesThePictureLaterSharesReuseIt) {
  Boot();
  EndRunWith(12);
  eng::LogCapture log;
  Press("ShareButton");
  const std::string path = Picture().string();
  ASSERT_TRUE(fs::is_regular_file(Picture()));
  std::vector<char> first = PictureBytes();
  ASSERT_GT(first.size(), 4u);
  // A JPEG file starts with the bytes FF D8 and ends with FF D9, so these checks catch a picture
  // that is cut short.
  EXPECT_EQ(uint8_t(first[0]), 0xFF);
  EXPECT_EQ(uint8_t(first[1]), 0xD8);
  EXPECT_EQ(uint8_t(first.back()), 0xD9);
  EXPECT_EQ(ShareLines(log),
            (std::vector<std::string>{"UIM: Image file not found, writing new one",
                                      "UIM: Encoded to " + std::to_string(first.size()) + " bytes", "UIM: file closed",
                                      "UIM: image path " + path}));
  EXPECT_EQ(clipboard.text(), "I've got 12 score in Brinewick, can you beat it? #brinewick");
  EXPECT_EQ(Events("share").back(), "share text=I've got 12 score in Brinewick, can you beat it? #brinewick");
  EXPECT_TRUE(Shown("ShareToast"));
  EXPECT_EQ(Text("ShareToastText"), "Copied to clipboard");
  Seconds(2);
  EXPECT_FALSE(Shown("ShareToast")) << "the toast fades out by itself";

  // The file is kept as it is; only a missing one is written again.
  std::ofstream(Picture(), std::ios::binary | std::ios::app) << "x";
  // The file now has one byte more than was encoded. If the second share wrote it again that byte
  // would be gone, so equal contents prove the reuse.
  first = PictureBytes();
  log.Clear();
  Press("ShareButton");
  EXPECT_EQ(ShareLines(log), std::vector<std::string>{"UIM: image path " + path});
  EXPECT_EQ(PictureBytes(), first);
  // The text is still copied on each share, even when the picture is reused.
  EXPECT_EQ(clipboard.texts().size(), 2u);

  fs::remove(Picture());
  Press("ShareButton");
  EXPECT_TRUE(fs::is_regular_file(Picture()));
}

TEST_F(ShareTest, TheScoreGoesWhereThePlaceholderIsAndTheLinkFollows) {
  struct Case {
    const char* shareString;
    const char* link;
    std::string expected;
    bool placeholder;
  };
  // The first case shows that every placeholder is filled and that the link goes on its own line.
  // The second has neither, so the text is sent unchanged, without a trailing line break, and the
  // missing score is logged.
  const Case cases[] = {
      {"Beat {0}! Nobody beats {0}.", "https://brinewick.example.org/get",
       "Beat 3! Nobody beats 3.\nhttps://brinewick.example.org/get", true},
      {"Come swim with the sharks", "", "Come swim with the sharks", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shareString);
    // The strings are pasted into the JSON unescaped, so a case must not contain quotes or
    // backslashes.
    SetRemote(std::string(R"({"ShareString": ")") + c.shareString + R"(", "ShareURLAndroid": ")" + c.link + R"("})");
    Boot();
    EndRunWith(3);
    eng::LogCapture log;
    Press("ShareButton");
    EXPECT_EQ(clipboard.text(), c.expected);
    EXPECT_EQ(log.Contains("UIM: Share text has no {0}, sent without the score"), !c.placeholder);
  }
}

}  // namespace
