/*
 * Checks the rich text parser on its own and then through a label. Parsing turns markup into plain
 * text, links and style runs, whose ranges are byte offsets into the plain text with the end left
 * out. The label exposes the same results and falls back to the raw text when rich text is off.
 */
#include "engine/ui/UiText.h"

#include <gtest/gtest.h>

#include "UiTestKit.h"

namespace eng {
// Readable failures.
void PrintTo(const RichTextLink& l, std::ostream* os) { *os << "{" << l.id << " " << l.begin << ".." << l.end << "}"; }
}  // namespace eng

namespace {

// The expected links are listed in order of their appearance.
struct LinkCase {
  const char* markup;
  const char* plain;
  std::vector<eng::RichTextLink> links;
};


TEST(UiText, RichTextLinksAreParsedWithTheirRanges) {
  // In the first case the text before the link is 9 bytes long and the link text 14, giving 9 to
  // 23. A link that opens inside another ends the outer one, unclosed links run to the end, and
  // unknown tags stay in the text as written.
  const LinkCase cases[] = {
      {"Read our <link=\"privacy\">privacy policy</link>.", "Read our privacy policy.", {{"privacy", 9, 23}}},
      {"<link='a'>A</link> and <link=b><b>B</b></link>", "A and B", {{"a", 0, 1}, {"b", 6, 7}}},
      {"<color=#FFD700>Terms</color> <link=\"terms\"><u>here</u></link>", "Terms here", {{"terms", 6, 10}}},
      {"unclosed <link=\"x\">runs to the end", "unclosed runs to the end", {{"x", 9, 24}}},
      {"<link=\"a\">one<link=\"b\">two</link>", "onetwo", {{"a", 0, 3}, {"b", 3, 6}}},
      {"caf\xc3\xa9 <link=\"c\">ok</link>", "caf\xc3\xa9 ok", {{"c", 6, 8}}},  // byte offsets
      {"stray </link></b> closers", "stray  closers", {}},
      {"a < b, <unknown> and <color=nope>x</color>", "a < b, <unknown> and <color=nope>x", {}},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.markup);
    eng::RichText parsed = eng::ParseRichText(c.markup);
    EXPECT_EQ(parsed.plain, c.plain);
    EXPECT_EQ(parsed.links, c.links);
  }
}

TEST(UiText, RunsCarryTheStyleOfEachStretch) {
  // The markup gives every letter a different style from its neighbour, so each must become a run
  // of its own, one byte long.
  eng::RichText t = eng::ParseRichText("A<b>B<color=#f00>C</color></b><size=50%>D</size><link=\"l\">E</link>");
  ASSERT_EQ(t.plain, "ABCDE");
  // Stops the test here on a wrong count, since the lines below index the runs directly.
  ASSERT_EQ(t.runs.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(t.runs[i].begin, i);
    EXPECT_EQ(t.runs[i].end, i + 1);
  }
  EXPECT_FALSE(t.runs[0].bold);
  EXPECT_TRUE(t.runs[1].bold);
  // C sits inside both tags, so it is red and keeps the bold of the outer one.
  EXPECT_TRUE(t.runs[2].bold);
  EXPECT_EQ(t.runs[2].color, eng::Color(1, 0, 0, 1));
  // No colour is set at all for B, which is different from carrying a default colour.
  EXPECT_FALSE(t.runs[1].color.has_value());
  EXPECT_EQ(t.runs[3].fontScale, 0.5f);
  // The link is an index into the parsed links, with -1 for none.
  EXPECT_EQ(t.runs[4].link, 0);
  EXPECT_EQ(t.runs[3].link, -1);
}

TEST(UiText, LabelParsesOnlyWhenRichTextIsOn) {
  eng::Engine engine;
  auto* label = engine.CreateObject("Legal")->AddComponent<eng::UiText>();
  label->SetText("See <link=\"tos\">terms</link>");
  EXPECT_EQ(label->plainText(), "See terms");
  ASSERT_EQ(label->links().size(), 1u);
  // "See " takes offsets 0 to 3, so the link starts exactly at 4 and the space before it belongs
  // to no link.
  EXPECT_EQ(label->LinkAt(4)->id, "tos");
  EXPECT_EQ(label->LinkAt(3), nullptr);

  // Switching the mode must reparse the text already set. The tags then show as plain characters
  // in one unstyled run over the whole text.
  label->SetRichText(false);
  EXPECT_EQ(label->plainText(), "See <link=\"tos\">terms</link>");
  EXPECT_TRUE(label->links().empty());
  ASSERT_EQ(label->runs().size(), 1u);
  EXPECT_EQ(label->runs()[0].end, label->text().size());
}

}  // namespace
