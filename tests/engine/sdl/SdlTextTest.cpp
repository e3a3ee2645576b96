// Text layout with SDL_ttf's own measures.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/sdl/SdlContext.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/text/TextLayout.h"
#include "support/ScopedEnv.h"

namespace {

class SdlTextLayout : public ::testing::Test {
 protected:
  // Member order matters: the driver must be set before the context starts SDL, and the context
  // must be up before fonts are opened. Destruction runs the other way round.
  test::ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};
  eng::sdl::SdlContext context;
  eng::sdl::SdlFonts fonts{""};
  eng::TextLayouter layouter;

  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so tests can rely on a working
    // font.
    ASSERT_TRUE(context.textOk());
    ASSERT_TRUE(fonts.Select("")) << "the system font " << eng::sdl::SdlFonts::kSystemFont;
  }
  // Lays out text at 30 px with no style runs, the same size that TtfWidth measures, so the two
  // can be compared directly.
  eng::TextLayoutResult Lay(const std::string& text, eng::Vec2 box, eng::UiAlignment align) {
    eng::TextLayoutInput in;
    in.text = text;
    in.basePixels = 30;
    in.box = box;
    in.alignment = align;
    eng::TextLayoutResult out;
    layouter.Layout(in, fonts, out);
    return out;
  }
  // Asks SDL_ttf itself rather than the layouter, which gives the tests an expected width from a
  // second source.
  float TtfWidth(const std::string& text) {
    int w = 0, h = 0;
    TTF_SizeUTF8(fonts.Open({30}), text.c_str(), &w, &h);
    return float(w);
  }
};

TEST_F(SdlTextLayout, WidthsAndAlignmentFollowTheFont) {
  const float width = TtfWidth("Best 12");
  // Guards the comparisons below: with a width of zero, several of them would hold without proving
  // anything.
  ASSERT_GT(width, 60);
  eng::TextLayoutResult left = Lay("Best 12", {400, 100}, eng::UiAlignment::UpperLeft);
  ASSERT_EQ(left.pieces.size(), 1u);
  EXPECT_FLOAT_EQ(left.pieces[0].width, width);
  EXPECT_FLOAT_EQ(left.pieces[0].x, 0);
  // Lines are spaced by the font's line skip, which may differ from its glyph height.
  EXPECT_FLOAT_EQ(left.lines[0].height, float(TTF_FontLineSkip(fonts.Open({30}))));

  eng::TextLayoutResult center = Lay("Best 12", {400, 100}, eng::UiAlignment::MiddleCenter);
  EXPECT_FLOAT_EQ(center.pieces[0].x, (400 - width) / 2);
  eng::TextLayoutResult right = Lay("Best 12", {400, 100}, eng::UiAlignment::LowerRight);
  EXPECT_FLOAT_EQ(right.pieces[0].x, 400 - width);
  // For lower alignment the bottom of the line, not its top or baseline, meets the box's bottom at
  // 100.
  EXPECT_FLOAT_EQ(right.pieces[0].y + right.lines[0].height, 100);

  // "Best" alone fits a box as wide as "Best 1", the whole line does not.
  eng::TextLayoutResult wrapped = Lay("Best 12", {TtfWidth("Best 1"), 200}, eng::UiAlignment::UpperLeft);
  ASSERT_EQ(wrapped.lines.size(), 2u);
  // The space at the break belongs to neither line: the first is as wide as "Best", not "Best ".
  EXPECT_FLOAT_EQ(wrapped.lines[0].width, TtfWidth("Best"));
  EXPECT_FLOAT_EQ(wrapped.lines[1].width, TtfWidth("12"));
}

TEST_F(SdlTextLayout, UnknownFontFallsBackWithOneLine) {
  eng::LogCapture log;
  // Falling back still counts as success. The second call is there to show that the warning is not
  // logged again.
  EXPECT_TRUE(fonts.Select("NoSuchFont"));
  EXPECT_TRUE(fonts.Select("NoSuchFont"));
  EXPECT_GT(fonts.Width("abc", {30}), 0);
  int lines = 0;
  for (const eng::LogLine& line : log.Lines()) lines += line.text.find("NoSuchFont") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

}  // namespace

namespace {

// A name in a script the game's font lacks is drawn through a fallback face: full-width
// glyphs with ink in each, not the primary font's empty boxes.
TEST_F(SdlTextLayout, CodePointsTheFontLacksComeFromAFallbackFont) {
  const std::string name = "\xE6\x9D\x8E\xE5\xB0\x8F\xE9\xBE\x99";  // three CJK ideographs
  // A precondition: if the body font had this glyph, the checks below would say nothing about the
  // fallback.
  ASSERT_FALSE(TTF_GlyphIsProvided32(fonts.Open({30}), 0x674E)) << "the body font has no CJK";
  // Three full-width glyphs of about 30 px each should come to roughly 90 px; the bound is 81.
  EXPECT_GT(fonts.Width(name, {30}), 3 * 30 * 0.9f);
  SDL_Surface* s = fonts.Render("Li " + name, {30});
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->format->BytesPerPixel, 4);
  // Layout places text by Width, so the drawn surface must match it, even with two fonts in one
  // string.
  EXPECT_NEAR(float(s->w), fonts.Width("Li " + name, {30}), 1.0f);
  // Ink in each third of the CJK part: every glyph drew.
  const int start = int(fonts.Width("Li ", {30}));
  const int third = (s->w - start) / 3;
  for (int g = 0; g < 3; ++g) {
    int inked = 0;
    for (int y = 0; y < s->h; ++y)
      for (int x = start + g * third; x < start + (g + 1) * third; ++x) {
        // The pitch is in bytes, so a quarter of it is the row step in 32-bit pixels, padding
        // included.
        uint32_t px = static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
        // The top byte is read as alpha; only pixels more than half opaque count as ink.
        if ((px >> 24) > 128) ++inked;
      }
    EXPECT_GT(inked, 40) << "glyph " << g;
  }
  SDL_FreeSurface(s);
}

TEST_F(SdlTextLayout, TheDisplayFaceIsItsOwnFont) {
  ASSERT_TRUE(fonts.Select(eng::sdl::SdlFonts::kDisplayFontName));
  const float display = fonts.Width("BRINEWICK", {30});
  // Goes back to the body font, so the second width is measured with that one.
  ASSERT_TRUE(fonts.Select(""));
  EXPECT_NE(display, fonts.Width("BRINEWICK", {30})) << "titles are not set in the body font";
}

}  // namespace
