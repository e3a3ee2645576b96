/*
 * Hands small SVG documents to ReadFlatSvg and checks which ones count as a single plain colour,
 * and that the colour and size come back right. One test wraps a table of bodies in a fixed
 * document, the other reads sprite files from the source tree.
 */
#include "engine/sdl/FlatSvg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The box is 16 x 16, so a body has to cover exactly that. The root element stays open here; Svg
// closes it.
const char* kHead = R"(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">
)";

std::string Svg(const std::string& body) { return std::string(kHead) + body + "\n</svg>\n"; }

TEST(FlatSvg, OnlyOneOpaqueRectangleOverTheWholeBoxIsFlat) {
  // In the second row x and y are missing, which SVG reads as 0, so it still covers the box. With
  // x="1" the leftmost column stays bare.
  struct Case {
    const char* body;
    bool flat;
  } cases[] = {
      {R"(<rect x="0" y="0" width="16" height="16" fill="#12AB9f"/>)", true},
      {R"(<rect width="16" height="16" fill="#000000"/>)", true},
      {R"(<rect x="1" y="0" width="16" height="16" fill="#000000"/>)", false},
      {R"(<rect x="0" y="0" width="15" height="16" fill="#000000"/>)", false},
      {R"(<rect x="0" y="0" width="16" height="16" rx="4" fill="#000000"/>)", false},
      {R"(<rect x="0" y="0" width="16" height="16" fill="#000000" fill-opacity="0.5"/>)", false},
      {R"(<rect x="0" y="0" width="16" height="16" fill="red"/>)", false},
      {R"(<rect x="0" y="0" width="16" height="16" fill="#000000"/><circle cx="8" cy="8" r="2"/>)", false},
      {R"(<g><rect x="0" y="0" width="16" height="16" fill="#000000"/></g>)", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::sdl::ReadFlatSvg(Svg(c.body)).has_value(), c.flat) << c.body;
  // The first row mixes upper and lower case hex digits; "#12AB9f" must split into 0x12, 0xAB and
  // 0x9F.
  auto fill = eng::sdl::ReadFlatSvg(Svg(cases[0].body));
  ASSERT_TRUE(fill);
  EXPECT_EQ(fill->r, 0x12);
  EXPECT_EQ(fill->g, 0xAB);
  EXPECT_EQ(fill->b, 0x9F);
  EXPECT_EQ(fill->width, 16);
  EXPECT_EQ(fill->height, 16);
}

TEST(FlatSvg, TheGamesFlatArtIsRecognised) {
  const std::filesystem::path dir = std::filesystem::path(BRINEWICK_SOURCE_DIR) / "assets" / "sprites";
  for (const char* name : {"white", "ui_dim", "pool"}) {
    std::ifstream in(dir / (std::string(name) + ".svg"));
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_TRUE(eng::sdl::ReadFlatSvg(bytes.str())) << name;
  }
  std::ifstream in(dir / "ui_end_bg.svg");
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_FALSE(eng::sdl::ReadFlatSvg(bytes.str()));
}

}  // namespace
