#pragma once
// Lays a label's text out in its box: lines broken at '\n' and, with word wrap, between
// words; each line aligned in the box. The font is asked for widths and metrics only,
// so the same rules run against SDL_ttf and against a fixed-width test font.
//
// Rules:
// - Coordinates are layout pixels from the box's top-left corner, y down.
// - Wrapping breaks at spaces; a word wider than the box keeps a line of its own and
//   overflows. Spaces at a wrap are dropped, spaces after a '\n' kept.
// - Trailing spaces do not count in a line's width (so centring ignores them).
// - A line is as tall as its largest run's line skip times lineSpacing; runs of one line
//   share its baseline.
// - Pieces are maximal stretches of one run within one line: the unit a backend
//   rasterises.
// - With ellipsis on, a line wider than the box is cut at a code point and ends in
//   kEllipsis (the piece that ends it is marked; the backend draws the mark after it).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/text/DrawTextRun.h"
#include "engine/text/UiAlignment.h"

namespace eng {

struct TextStyle {
  float pixels = 0;
  bool bold = false, italic = false, underline = false, strikethrough = false;
  bool operator==(const TextStyle&) const = default;
};

struct FontMetrics {
  float ascent = 0;    // baseline below the top of a line of this style
  float lineSkip = 0;  // distance between baselines
};

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  virtual float Width(std::string_view utf8, const TextStyle& style) = 0;
  virtual FontMetrics Metrics(const TextStyle& style) = 0;
};

struct TextLayoutInput {
  std::string_view text;
  const DrawTextRun* runs = nullptr;  // none: one plain run
  uint32_t runCount = 0;
  float basePixels = 0;
  Vec2 box;  // layout pixels
  UiAlignment alignment = UiAlignment::UpperLeft;
  bool wordWrap = true;
  float lineSpacing = 1;
  bool ellipsis = false;
};

inline constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // U+2026

struct TextPiece {
  uint32_t begin = 0, end = 0;  // bytes of the text
  uint32_t run = 0;             // index into the input's runs (0 without runs)
  uint32_t line = 0;
  TextStyle style;
  float x = 0, y = 0;  // top-left
  float width = 0;
  bool ellipsis = false;  // kEllipsis follows the piece's text
};

struct TextLine {
  float x = 0, y = 0, width = 0, height = 0;
};

struct TextLayoutResult {
  std::vector<TextPiece> pieces;
  std::vector<TextLine> lines;
  float width = 0, height = 0;  // of the laid-out block
};

class TextLayouter {
 public:
  void Layout(const TextLayoutInput& in, TextMeasurer& font, TextLayoutResult& out);

 private:
  enum class TokenKind : uint8_t { Word, Space, Newline };
  struct Token {
    uint32_t begin, end, run;
    TokenKind kind;
    float width;
  };
  struct LineSpan {
    size_t first, last;  // tokens [first, last)
  };
  TextStyle StyleOf(const TextLayoutInput& in, uint32_t run) const;
  void Tokenize(const TextLayoutInput& in, TextMeasurer& font);
  void BreakLines(const TextLayoutInput& in);
  void CutLine(const TextLayoutInput& in, TextMeasurer& font, size_t firstPiece, TextLayoutResult& out, float& width);

  std::string scratch_;
  std::vector<Token> tokens_;
  std::vector<LineSpan> lines_;
};

}  // namespace eng
