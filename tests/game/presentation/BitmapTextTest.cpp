/*
 * Checks how BitmapText turns a string into a row of child glyph objects: their positions, the
 * measured width, the sprites and what a rebuild leaves behind. Two registered sprites of known
 * size make the sums exact, and the last test takes a width from an SVG file. Each test sets the
 * public fields first and then calls SetText, which lays the line out anew with them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteResources.h"
#include "game/presentation/BitmapText.h"
#include "support/SessionFixture.h"

namespace {

using Align = BitmapText::XAlignment;

// Glyphs "bt_glyph_1" 0.4 wide and "bt_glyph_0" 0.6 wide; no sprite for "x".
struct BitmapTextTest : ::testing::Test {
  eng::Engine engine{1};
  BitmapText* text = nullptr;

  void SetUp() override {
    eng::SpriteResources::Register("bt_glyph_1", {0.4f, 0.9f});
    eng::SpriteResources::Register("bt_glyph_0", {0.6f, 0.9f});
    engine.BeginConstruction();
    text = engine.CreateObject("Score")->AddComponent<BitmapText>();
    text->fontPrefix = "bt_glyph_";
    text->spacing = 0.1f;
    text->spaceSpacing = 0.3f;
    text->orderInLayer = 4;
    engine.EndConstruction();
    engine.Step(1.0 / 60);  // the start step shows defaultText (empty)
  }
  void TearDown() override {
    // Registration goes through static calls and not through the engine member, so the fixture
    // takes its sprites out itself.
    eng::SpriteResources::Unregister("bt_glyph_1");
    eng::SpriteResources::Unregister("bt_glyph_0");
  }
  // Spaces have no object and are skipped, so after a space an index here no longer matches the
  // one in charObjects().
  std::vector<float> Xs() {
    std::vector<float> xs;
    for (const auto& glyph : text->charObjects())
      if (eng::GameObject* g = glyph.Get()) xs.push_back(g->transform().localPosition().x);
    return xs;
  }
};

TEST_F(BitmapTextTest, GlyphsSitSideBySideAndTheLineAlignsOnTheOrigin) {
  struct Case {
    Align align;
    float scale;
    float width;
    std::vector<float> xs;  // glyph centres, "1" then "0"
  };
  // At scale 1 the width is 0.4 + 0.1 + 0.6 = 1.1, and Right starts at -1.1, putting the centres
  // at -0.9 and -0.3. At scale 2 the glyphs double but the spacing does not: 0.8 + 0.1 + 1.2 =
  // 2.1, with the second centre at 0.8 + 0.1 + 0.6 = 1.5.
  const Case cases[] = {
      {Align::Left, 1, 1.1f, {0.2f, 0.8f}},
      {Align::Center, 1, 1.1f, {-0.35f, 0.25f}},  // -0.55 .. 0.55, one spacing between
      {Align::Right, 1, 1.1f, {-0.9f, -0.3f}},
      {Align::Left, 2, 2.1f, {0.4f, 1.5f}},
  };
  for (const Case& c : cases) {
    text->xAlign = c.align;
    text->scale = c.scale;
    text->SetText("10");
    EXPECT_FLOAT_EQ(text->allWidth(), c.width) << int(c.align) << " x" << c.scale;
    std::vector<float> xs = Xs();
    ASSERT_EQ(xs.size(), 2u);
    EXPECT_NEAR(xs[0], c.xs[0], 1e-5f) << int(c.align) << " x" << c.scale;
    EXPECT_NEAR(xs[1], c.xs[1], 1e-5f) << int(c.align) << " x" << c.scale;
  }
  eng::GameObject* glyph = text->charObjects()[0].Get();
  EXPECT_EQ(glyph->name(), "Char");
  EXPECT_EQ(glyph->transform().parent(), &text->transform());
  auto* r = glyph->GetComponent<eng::SpriteRenderer>();
  EXPECT_EQ(r->sprite, "bt_glyph_1");
  EXPECT_EQ(r->sortingLayer, "UI");
  EXPECT_EQ(r->sortingOrder, 4);
}

TEST_F(BitmapTextTest, SpacesMissingGlyphsEmptyTextAndRebuilds) {
  text->xAlign = Align::Right;
  text->SetText("1 ");
  EXPECT_FLOAT_EQ(text->allWidth(), 0.7f) << "0.4 + 0.1 + the space's 0.3, less the last spacing";
  ASSERT_EQ(text->charObjects().size(), 2u);
  EXPECT_FALSE(text->charObjects()[1]) << "a space has no object";
  // The line starts at -0.7, so the 0.4 wide glyph is centred at -0.5 and its right edge is at
  // -0.3; the space fills the rest.
  EXPECT_NEAR(Xs()[0], -0.5f, 1e-5f) << "the visible glyph ends short of the origin";

  text->xAlign = Align::Left;
  eng::LogCapture log;
  text->SetText("1x0");
  text->SetText("1x0");
  EXPECT_EQ(log.Count("BitmapText on 'Score': no sprite 'bt_glyph_x' for 'x'"), 1) << "once per symbol";
  // The sum is 0.4 + 0.1 + 0 + 0.1 + 0.6 = 1.2, which puts the centre of "0" at 0.6 + 0.3 = 0.9.
  EXPECT_FLOAT_EQ(text->allWidth(), 1.2f) << "the missing glyph is 0 wide and keeps its spacing";
  eng::GameObject* empty = text->charObjects()[1].Get();
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->name(), "Char");
  EXPECT_TRUE(empty->GetComponent<eng::SpriteRenderer>()->sprite.empty());
  EXPECT_NEAR(Xs()[2], 0.9f, 1e-5f);

  // This reference turns false once its object is destroyed, which shows that the old glyphs were
  // replaced and not reused. The count of three children then shows that none of them stayed
  // behind.
  eng::Ref<eng::GameObject> before = text->charObjects()[0];
  text->transform().SetLocalScale({1.5f, 1.5f, 1});  // mid-pulse
  text->SetText(text->Text());
  engine.Step(1.0 / 60);
  EXPECT_FALSE(before) << "the same text again rebuilds";
  EXPECT_FLOAT_EQ(text->charObjects()[0]->transform().localScale().x, 1) << "glyph size is the text's own";
  EXPECT_EQ(text->transform().childCount(), 3u);

  text->SetText("");
  engine.Step(1.0 / 60);
  EXPECT_TRUE(text->charObjects().empty());
  EXPECT_FLOAT_EQ(text->allWidth(), 0);
  EXPECT_EQ(text->transform().childCount(), 0u);
}

TEST_F(BitmapTextTest, AGlyphFileGivesItsWidthAtAHundredPixelsAUnit) {
  std::string dir = testing_support::FreshTempDir("glyphs");
  std::filesystem::create_directories(dir + "/sprites");
  // The stroke-width of 3 stands ahead of the real width, so a loose search for "width" would give
  // 0.03 and not 62 / 100 = 0.62. The temporary stream closes at the end of the statement, so the
  // file is complete before SetText needs it.
  std::ofstream(dir + "/sprites/bt_file_7.svg")
      << "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" stroke-width=\"3\" width=\"62\" "
         "height=\"90\"><path d=\"M0 0h62v90z\"/></svg>\n";
  eng::SpriteResources::SetAssetsDir(dir);
  text->fontPrefix = "bt_file_";
  text->SetText("7");
  eng::SpriteResources::SetAssetsDir("");
  std::filesystem::remove_all(dir);
  EXPECT_FLOAT_EQ(text->allWidth(), 0.62f);
  EXPECT_EQ(text->charObjects()[0]->GetComponent<eng::SpriteRenderer>()->sprite, "bt_file_7");
}

}  // namespace
