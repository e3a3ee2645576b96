#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every byte 10 px wide at 20 px (scaled with the size), bold 12; lines 24 px apart.
class FixedFont : public eng::TextMeasurer {
 public:
  float Width(std::string_view text, const eng::TextStyle& style) override {
    return float(text.size()) * (style.bold ? 12.0f : 10.0f) * style.pixels / 20.0f;
  }
  // Ascent and line height grow with the size: 16 and 24 at 20 px, 32 and 48 at 40 px.
  eng::FontMetrics Metrics(const eng::TextStyle& style) override { return {style.pixels * 0.8f, style.pixels * 1.2f}; }
};

struct Laid {
  eng::TextLayoutResult result;
  std::string text;
  // Joins the pieces of one line in order. An ellipsis is a flag on a piece and not part of the
  // text, so it does not appear here.
  std::string Line(size_t i) const {
    std::string out;
    for (const eng::TextPiece& p : result.pieces)
      if (p.line == i) out += text.substr(p.begin, p.end - p.begin);
    return out;
  }
};

Laid LayOut(std::string text, eng::Vec2 box, eng::UiAlignment align, bool wrap = true,
            std::vector<eng::DrawTextRun> runs = {}, bool ellipsis = false) {
  Laid laid;
  laid.text = std::move(text);
  eng::TextLayoutInput in;
  in.text = laid.text;
  // The runs are passed as a bare pointer into this function's own parameter, which lives until
  // Layout has returned.
  in.runs = runs.empty() ? nullptr : runs.data();
  in.runCount = uint32_t(runs.size());
  in.basePixels = 20;
  in.box = box;
  in.alignment = align;
  in.wordWrap = wrap;
  in.ellipsis = ellipsis;
  FixedFont font;
  eng::TextLayouter().Layout(in, font, laid.result);
  return laid;
}

TEST(TextLayout, WrapsBetweenWordsAndBreaksAtNewlines) {
  Laid t = LayOut("tap to play\nnow", {100, 200}, eng::UiAlignment::UpperLeft);
  ASSERT_EQ(t.result.lines.size(), 3u);
  EXPECT_EQ(t.Line(0), "tap to") << "\"tap to play\" is 110 px in a 100 px box";
  EXPECT_EQ(t.Line(1), "play");
  EXPECT_EQ(t.Line(2), "now");
  // "tap to" is 6 bytes, 60 px: the space where the line breaks is not counted.
  EXPECT_FLOAT_EQ(t.result.lines[0].width, 60);
  EXPECT_FLOAT_EQ(t.result.lines[1].y, 24);
  EXPECT_FLOAT_EQ(t.result.height, 72);

  Laid unwrapped = LayOut("tap to play", {100, 200}, eng::UiAlignment::UpperLeft, false);
  EXPECT_EQ(unwrapped.result.lines.size(), 1u);
  Laid longWord = LayOut("extraordinarily", {50, 200}, eng::UiAlignment::UpperLeft);
  EXPECT_EQ(longWord.result.lines.size(), 1u) << "a word wider than the box keeps one line and overflows";
}

TEST(TextLayout, AlignsLinesInTheBoxIgnoringTrailingSpaces) {
  Laid center = LayOut("12  ", {200, 100}, eng::UiAlignment::MiddleCenter);
  ASSERT_EQ(center.result.lines.size(), 1u);
  EXPECT_FLOAT_EQ(center.result.lines[0].width, 20);
  // Only "12" counts, so x is (200 - 20) / 2 = 90; with the two spaces it would be 80.
  EXPECT_FLOAT_EQ(center.result.pieces[0].x, 90);
  EXPECT_FLOAT_EQ(center.result.pieces[0].y, 38) << "(100 - 24) / 2";

  Laid right = LayOut("12", {200, 100}, eng::UiAlignment::LowerRight);
  EXPECT_FLOAT_EQ(right.result.pieces[0].x, 180);
  // The bottom line starts at 100 - 24 = 76, and its right edge sets x to 200 - 20 = 180.
  EXPECT_FLOAT_EQ(right.result.pieces[0].y, 76);
  Laid left = LayOut("12", {200, 100}, eng::UiAlignment::UpperLeft);
  EXPECT_FLOAT_EQ(left.result.pieces[0].x, 0);
  EXPECT_FLOAT_EQ(left.result.pieces[0].y, 0);
}

TEST(TextLayout, RunsBecomePiecesSharingOneBaseline) {
  eng::DrawTextRun plain;
  plain.end = 5;
  eng::DrawTextRun big;
  big.begin = 5;
  big.end = 7;
  big.sizeScale = 2;
  big.bold = true;
  Laid t = LayOut("Best 12", {400, 100}, eng::UiAlignment::UpperLeft, true, {plain, big});
  ASSERT_EQ(t.result.pieces.size(), 2u);
  const eng::TextPiece& a = t.result.pieces[0];
  const eng::TextPiece& b = t.result.pieces[1];
  EXPECT_EQ(b.run, 1u);
  // The space after "Best" counts here, since more text follows it on the line: 5 bytes, 50 px.
  EXPECT_FLOAT_EQ(a.width, 50);
  EXPECT_FLOAT_EQ(b.x, 50);
  EXPECT_FLOAT_EQ(b.width, 48) << "two bold bytes at twice the size";
  EXPECT_TRUE(b.style.bold);
  EXPECT_FLOAT_EQ(b.style.pixels, 40);
  // The small text starts 16 px lower than the large, the difference between their ascents of 16
  // and 32.
  EXPECT_FLOAT_EQ(a.y + 16, b.y + 32) << "baselines (top + ascent) line up";
  EXPECT_FLOAT_EQ(t.result.lines[0].height, 48) << "the line is as tall as its largest run";
}

}  // namespace

namespace {

// The mark is 3 bytes, so 30 px in the fixed font: what fits is the box less 30 px.
TEST(TextLayout, EllipsisCutsALineTooWideAtACodePoint) {
  struct Case {
    const char* text;
    float box;
    const char* kept;
    bool marked;
  } cases[] = {
      {"Ada", 100, "Ada", false},                    // fits: untouched
      {"Bartholomew", 100, "Barthol", true},         // 70 + 30
      {"Bart holomew", 80, "Bart", true},            // no space left before the mark
      {"\xE6\x9D\x8E\xE5\xB0\x8F\xE9\xBE\x99", 80, "\xE6\x9D\x8E", true},  // whole code points only
      {"abcdef", 20, "", true},                      // not even one fits: the mark alone
  };
  for (const Case& c : cases) {
    Laid t = LayOut(c.text, {c.box, 40}, eng::UiAlignment::MiddleLeft, false, {}, true);
    ASSERT_EQ(t.result.lines.size(), 1u) << c.text;
    ASSERT_EQ(t.result.pieces.size(), 1u) << c.text;
    const eng::TextPiece& p = t.result.pieces[0];
    EXPECT_EQ(t.Line(0), c.kept) << c.text;
    EXPECT_EQ(p.ellipsis, c.marked) << c.text;
    // When nothing is kept, the 30 px mark alone is wider than the 20 px box, so the width limit
    // holds only for rows that keep some text.
    if (c.marked && *c.kept) {
      EXPECT_LE(t.result.lines[0].width, c.box) << c.text;
    }
  }
}

TEST(TextLayout, EllipsisDropsTheRunsPastTheCut) {
  std::vector<eng::DrawTextRun> runs(2);
  runs[0].begin = 0;
  runs[0].end = 4;
  runs[1].begin = 4;
  runs[1].end = 12;
  runs[1].bold = true;
  // The first run takes 40 px and the 8 bold bytes 96, together 136 in a box of 100. The cut
  // therefore falls inside the second run, whose piece carries the mark.
  Laid t = LayOut("one two four", {100, 40}, eng::UiAlignment::MiddleLeft, false, runs, true);
  ASSERT_EQ(t.result.pieces.size(), 2u);
  EXPECT_TRUE(t.result.pieces[1].ellipsis);
  EXPECT_FALSE(t.result.pieces[0].ellipsis);
  EXPECT_LE(t.result.lines[0].width, 100.5f);
}

}  // namespace
