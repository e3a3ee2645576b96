/*
 * Feeds ParseRichText markup with stray brackets and overlong tags, then checks the plain text
 * left over and how many runs are bold.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/text/RichText.h"

namespace {

TEST(RichTextLimits, OddMarkupStaysLiteralAndTagsAroundItStillWork) {
  struct Case {
    std::string markup, plain;
    size_t bold;  // runs in bold
  } cases[] = {
      {std::string(1000, '<'), std::string(1000, '<'), 0},
      {std::string(1000, '<') + "b>x", std::string(999, '<') + "x", 1},
      {"<" + std::string(300, 'a') + "><b>x</b>", "<" + std::string(300, 'a') + ">x", 1},
      {"<link=\"" + std::string(300, 'i') + "\">x", "<link=\"" + std::string(300, 'i') + "\">x", 0},
      {"a<<b>>c", "a<>c", 1},
  };
  // In "a<<b>>c" the first '<' is text, "<b>" opens bold and the second '>' is text again: "a<>c",
  // with ">c" as the one bold run.
  for (const Case& c : cases) {
    eng::RichText r = eng::ParseRichText(c.markup);
    EXPECT_EQ(r.plain, c.plain) << c.markup.substr(0, 40);
    size_t bold = 0;
    for (const eng::RichTextRun& run : r.runs) bold += run.bold;
    EXPECT_EQ(bold, c.bold) << c.markup.substr(0, 40);
  }
}

}  // namespace
