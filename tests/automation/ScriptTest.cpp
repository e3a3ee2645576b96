/*
 * Feeds short texts to the script parser and checks either the actions it returns or the error it
 * gives. A result holds a script or an error, so tests look at the script first and print the
 * error when it is missing. The file loader is checked on top, for the path it puts before the
 * parser's message.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "automation/Script.h"
#include "support/SessionFixture.h"

namespace {

using brinewick::ParseScript;
using Kind = brinewick::ScriptAction::Kind;

TEST(Script, ReadsEveryActionAndSkipsCommentsAndBlankLines) {
  auto r = ParseScript(
      "# warm-up\n"
      "\n"
      "0 tap\n"
      "  1.25\tpress  Play Button   # names may hold spaces\n"
      "1.25 pause\r\n"
      "3 resume\n"
      "3.5 quit");
  ASSERT_TRUE(r.script) << r.error;
  const auto& a = r.script->actions;
  ASSERT_EQ(a.size(), 5u);
  EXPECT_EQ(a[0].kind, Kind::Tap);
  EXPECT_EQ(a[0].line, 3);
  EXPECT_EQ(a[1].kind, Kind::Press);
  EXPECT_DOUBLE_EQ(a[1].time, 1.25);
  // The inner space stays; the spaces before the name and before the comment go.
  EXPECT_EQ(a[1].target, "Play Button");
  EXPECT_EQ(a[2].kind, Kind::Pause);
  EXPECT_EQ(a[3].kind, Kind::Resume);
  EXPECT_EQ(a[4].kind, Kind::Quit);
  EXPECT_EQ(a[4].line, 7);
}

TEST(Script, BadLinesNameTheirLineAndWhatIsWrong) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"tap", "line 1: 'tap' is not a time"},
      {"1 tap\n-2 tap", "line 2: '-2' is not a time"},
      {"1e3 tap", "'1e3' is not a time"},
      {"nan tap", "'nan' is not a time"},
      {"inf tap", "'inf' is not a time"},
      {"1,5 tap", "'1,5' is not a time"},
      {"1.5", "line 1: an action must follow the time"},
      {"1 jump", "line 1: unknown action 'jump'"},
      {"1 TAP", "unknown action 'TAP'"},
      {"1 press", "line 1: press needs an object name"},
      {"1 press   # nothing", "press needs an object name"},
      {"1 tap twice", "line 1: 'twice' after tap"},
      {"2 tap\n\n# ok\n1 tap", "line 4: time 1 is before the line above"},
  };
  for (const Case& c : cases) {
    auto r = ParseScript(c.text);
    EXPECT_FALSE(r.script) << c.text;
    // A search for part of the message, which is why some cases leave out the line number.
    EXPECT_NE(r.error.find(c.error), std::string::npos) << c.text << " -> " << r.error;
  }
}

TEST(Script, EqualTimesKeepTheirOrder) {
  // Equal times are accepted; an earlier time than the line above is an error.
  auto r = ParseScript("1 press A\n1 press B\n1 tap\n");
  ASSERT_TRUE(r.script) << r.error;
  ASSERT_EQ(r.script->actions.size(), 3u);
  EXPECT_EQ(r.script->actions[0].target, "A");
  EXPECT_EQ(r.script->actions[1].target, "B");
}

TEST(Script, FileErrorsNameTheFileAndLine) {
  std::string dir = testing_support::FreshTempDir("script");
  std::string path = dir + "/bad.script";
  std::ofstream(path) << "0 tap\n1 fly\n";
  auto r = brinewick::LoadScriptFile(path);
  EXPECT_FALSE(r.script);
  // rfind from position 0 giving 0 means the message starts with this text.
  EXPECT_EQ(r.error.rfind(path + ":2: unknown action 'fly'", 0), 0u) << r.error;

  auto missing = brinewick::LoadScriptFile(dir + "/none.script");
  EXPECT_NE(missing.error.find("cannot read"), std::string::npos) << missing.error;
  // Linux lets a folder be opened for reading and fails at the read, so this differs from a
  // missing file.
  auto folder = brinewick::LoadScriptFile(dir);
  EXPECT_NE(folder.error.find("cannot read"), std::string::npos) << folder.error;
  std::filesystem::remove_all(dir);
}

TEST(ScriptErrors, QuoteOnlyTheStartOfAHugeBadWord) {
  // 1 << 20 is 1048576, whose first digits the message must show as the length.
  const std::string huge(1 << 20, 'x');
  for (const std::string& text : {huge + " tap", "1 " + huge, "1 tap " + huge, "2 tap\n1" + huge + " tap"}) {
    auto r = ParseScript(text);
    ASSERT_FALSE(r.script);
    EXPECT_LT(r.error.size(), 200u) << r.error.substr(0, 80);
    EXPECT_NE(r.error.find("xxxxxxxxxx... (1048"), std::string::npos) << r.error.substr(0, 120);
  }
}

}  // namespace
