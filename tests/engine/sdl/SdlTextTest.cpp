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
  test::ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};
  eng::sdl::SdlContext context;
  eng::sdl::SdlFonts fonts{""};
  eng::TextLayouter layouter;

  void SetUp() override {
    ASSERT_TRUE(context.textOk());
    ASSERT_TRUE(fonts.Select("")) << "the system font " << eng::sdl::SdlFonts::kSystemFont;
  }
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
  float TtfWidth(const std::string& text) {
    int w = 0, h = 0;
    TTF_SizeUTF8(fonts.Open({30}), text.c_str(), &w, &h);
    return float(w);
  }
};

TEST_F(SdlTextLayout, WidthsAndAlignmentFollowTheFont) {
  const float width = TtfWidth("Best 12");
  ASSERT_GT(width, 60);
  eng::TextLayoutResult left = Lay("Best 12", {400, 100}, eng::UiAlignment::UpperLeft);
  ASSERT_EQ(left.pieces.size(), 1u);
  EXPECT_FLOAT_EQ(left.pieces[0].width, width);
  EXPECT_FLOAT_EQ(left.pieces[0].x, 0);
  EXPECT_FLOAT_EQ(left.lines[0].height, float(TTF_FontLineSkip(fonts.Open({30}))));

  eng::TextLayoutResult center = Lay("Best 12", {400, 100}, eng::UiAlignment::MiddleCenter);
  EXPECT_FLOAT_EQ(center.pieces[0].x, (400 - width) / 2);
  eng::TextLayoutResult right = Lay("Best 12", {400, 100}, eng::UiAlignment::LowerRight);
  EXPECT_FLOAT_EQ(right.pieces[0].x, 400 - width);
  EXPECT_FLOAT_EQ(right.pieces[0].y + right.lines[0].height, 100);

  // "Best" alone fits a box as wide as "Best 1", the whole line does not.
  eng::TextLayoutResult wrapped = Lay("Best 12", {TtfWidth("Best 1"), 200}, eng::UiAlignment::UpperLeft);
  ASSERT_EQ(wrapped.lines.size(), 2u);
  EXPECT_FLOAT_EQ(wrapped.lines[0].width, TtfWidth("Best"));
  EXPECT_FLOAT_EQ(wrapped.lines[1].width, TtfWidth("12"));
}

TEST_F(SdlTextLayout, UnknownFontFallsBackWithOneLine) {
  eng::LogCapture log;
  EXPECT_TRUE(fonts.Select("NoSuchFont"));
  EXPECT_TRUE(fonts.Select("NoSuchFont"));
  EXPECT_GT(fonts.Width("abc", {30}), 0);
  int lines = 0;
  for (const eng::LogLine& line : log.Lines()) lines += line.text.find("NoSuchFont") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

}  // namespace
