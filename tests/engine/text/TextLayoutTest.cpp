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
  eng::FontMetrics Metrics(const eng::TextStyle& style) override { return {style.pixels * 0.8f, style.pixels * 1.2f}; }
};

struct Laid {
  eng::TextLayoutResult result;
  std::string text;
  std::string Line(size_t i) const {
    std::string out;
    for (const eng::TextPiece& p : result.pieces)
      if (p.line == i) out += text.substr(p.begin, p.end - p.begin);
    return out;
  }
};

Laid LayOut(std::string text, eng::Vec2 box, eng::UiAlignment align, bool wrap = true,
            std::vector<eng::DrawTextRun> runs = {}) {
  Laid laid;
  laid.text = std::move(text);
  eng::TextLayoutInput in;
  in.text = laid.text;
  in.runs = runs.empty() ? nullptr : runs.data();
  in.runCount = uint32_t(runs.size());
  in.basePixels = 20;
  in.box = box;
  in.alignment = align;
  in.wordWrap = wrap;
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
  EXPECT_FLOAT_EQ(center.result.pieces[0].x, 90);
  EXPECT_FLOAT_EQ(center.result.pieces[0].y, 38) << "(100 - 24) / 2";

  Laid right = LayOut("12", {200, 100}, eng::UiAlignment::LowerRight);
  EXPECT_FLOAT_EQ(right.result.pieces[0].x, 180);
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
  EXPECT_FLOAT_EQ(a.width, 50);
  EXPECT_FLOAT_EQ(b.x, 50);
  EXPECT_FLOAT_EQ(b.width, 48) << "two bold bytes at twice the size";
  EXPECT_TRUE(b.style.bold);
  EXPECT_FLOAT_EQ(b.style.pixels, 40);
  EXPECT_FLOAT_EQ(a.y + 16, b.y + 32) << "baselines (top + ascent) line up";
  EXPECT_FLOAT_EQ(t.result.lines[0].height, 48) << "the line is as tall as its largest run";
}

}  // namespace
