/*
 * Lays text out in stages that share the layouter's buffers: Tokenize fills tokens_, BreakLines
 * groups them into lines_, and Layout turns each line into measured pieces. Lines are first placed
 * from the top-left corner, and a line that is too wide goes through CutLine when the ellipsis is
 * on. Alignment comes last, because it needs the final line widths and the height of the whole
 * block. The buffers are refilled by each call, so one layouter must not serve two layouts at
 * once.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>

namespace eng {

// An index past the runs gives the plain base style, which is how text without runs gets its look.
TextStyle TextLayouter::StyleOf(const TextLayoutInput& in, uint32_t run) const {
  TextStyle style;
  style.pixels = in.basePixels;
  if (run < in.runCount) {
    const DrawTextRun& r = in.runs[run];
    style.pixels = in.basePixels * r.sizeScale;
    style.bold = r.bold;
    style.italic = r.italic;
    style.underline = r.underline;
    style.strikethrough = r.strikethrough;
  }
  return style;
}

void TextLayouter::Tokenize(const TextLayoutInput& in, TextMeasurer& font) {
  tokens_.clear();
  const std::string_view text = in.text;
  const uint32_t n = uint32_t(text.size());
  uint32_t run = 0;
  uint32_t i = 0;
  while (i < n) {
    while (run + 1 < in.runCount && i >= in.runs[run].end) ++run;
    uint32_t limit = in.runCount > 0 ? std::min(in.runs[run].end, n) : n;
    if (limit <= i) limit = n;  // runs that stop short: the rest is the last run's
    if (text[i] == '\n') {
      tokens_.push_back({i, i + 1, run, TokenKind::Newline, 0});
      ++i;
      continue;
    }
    const bool space = text[i] == ' ';
    // A token also ends where its run ends, so a word that turns bold halfway becomes two Word
    // tokens, each measured in its own style.
    uint32_t j = i + 1;
    while (j < limit && text[j] != '\n' && (text[j] == ' ') == space) ++j;
    float width = font.Width(text.substr(i, j - i), StyleOf(in, run));
    tokens_.push_back({i, j, run, space ? TokenKind::Space : TokenKind::Word, width});
    i = j;
  }
}

void TextLayouter::BreakLines(const TextLayoutInput& in) {
  lines_.clear();
  const size_t n = tokens_.size();
  const float limit = in.box.x + 0.5f;  // half a pixel of rounding never wraps
  size_t lineStart = 0;
  float width = 0;
  bool hasWord = false;
  size_t i = 0;
  while (i < n) {
    if (tokens_[i].kind == TokenKind::Newline) {
      lines_.push_back({lineStart, i});
      lineStart = i + 1;
      width = 0;
      hasWord = false;
      ++i;
      continue;
    }
    size_t j = i;
    float spaceWidth = 0;
    while (j < n && tokens_[j].kind == TokenKind::Space) spaceWidth += tokens_[j++].width;
    // Adjacent Word tokens add up to one word, so a change of style inside a word is no place to
    // break.
    size_t k = j;
    float wordWidth = 0;
    while (k < n && tokens_[k].kind == TokenKind::Word) wordWidth += tokens_[k++].width;
    // With a box 100 wide, a line at 60, a space of 5 and a word of 40 make 105, over 100.5, so
    // the word starts a new line of width 40. Without a word on the line yet there is no wrap, so
    // an overlong word cannot leave an empty line before it.
    if (in.wordWrap && hasWord && k > j && width + spaceWidth + wordWidth > limit) {
      lines_.push_back({lineStart, i});  // the spaces at the break go
      lineStart = j;
      width = wordWidth;
    } else {
      width += spaceWidth + wordWidth;
    }
    if (k > j) hasWord = true;
    i = k;
  }
  // Runs even without tokens: empty text still yields one line, and a final '\n' yields an empty
  // line after it.
  lines_.push_back({lineStart, n});
}

namespace {
bool ContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

// Keeps the longest start of the line that fits with the mark after it; a line where
// not even one code point fits keeps the mark alone.
void TextLayouter::CutLine(const TextLayoutInput& in, TextMeasurer& font, size_t firstPiece, TextLayoutResult& out,
                           float& width) {
  const float limit = in.box.x + 0.5f;
  size_t p = firstPiece;
  for (; p < out.pieces.size(); ++p) {
    TextPiece& piece = out.pieces[p];
    const float mark = font.Width(kEllipsis, piece.style);
    const bool last = p + 1 == out.pieces.size();
    // An earlier piece is passed over only if the mark would fit behind it, so there is room for
    // the mark if the next piece loses all its text. The last piece is always cut, as the line is
    // known to be too wide.
    if (!last && piece.x + piece.width + mark <= limit) continue;
    uint32_t end = piece.end;
    float w = 0;
    while (end > piece.begin) {
      scratch_.assign(in.text.substr(piece.begin, end - piece.begin));
      scratch_.append(kEllipsis);
      w = font.Width(scratch_, piece.style);
      if (piece.x + w <= limit) break;
      // Steps back over a whole code point: for a two-byte letter it passes the continuation byte
      // and stops at the lead byte.
      do --end;
      while (end > piece.begin && ContinuationByte(in.text[end]));
    }
    while (end > piece.begin && in.text[end - 1] == ' ') --end;  // no space before the mark
    if (end == piece.begin) w = mark;
    piece.end = end;
    piece.width = w;
    piece.ellipsis = true;
    width = piece.x + w;
    break;
  }
  if (p < out.pieces.size()) out.pieces.resize(p + 1);
}

void TextLayouter::Layout(const TextLayoutInput& in, TextMeasurer& font, TextLayoutResult& out) {
  out.pieces.clear();
  out.lines.clear();
  out.width = out.height = 0;
  Tokenize(in, font);
  BreakLines(in);

  const FontMetrics base = font.Metrics(StyleOf(in, 0));
  float top = 0;
  for (const LineSpan& span : lines_) {
    size_t last = span.last;
    while (last > span.first && tokens_[last - 1].kind != TokenKind::Word) --last;
    // Spaces at the start of a line after a '\n' stay; after a wrap there are none.
    size_t firstPiece = out.pieces.size();
    float x = 0;
    // An empty line, or one of spaces only, takes its height from the first run's style. Other
    // lines start at zero and grow to their largest piece.
    FontMetrics lineMetrics = span.first < last ? FontMetrics{} : base;
    for (size_t a = span.first; a < last;) {
      size_t b = a + 1;
      while (b < last && tokens_[b].run == tokens_[a].run) ++b;
      TextPiece piece;
      piece.begin = tokens_[a].begin;
      piece.end = tokens_[b - 1].end;
      piece.run = tokens_[a].run;
      piece.line = uint32_t(out.lines.size());
      piece.style = StyleOf(in, piece.run);
      piece.x = x;
      // The piece is measured whole, since a font's width for a string need not be the sum of its
      // parts.
      piece.width = font.Width(in.text.substr(piece.begin, piece.end - piece.begin), piece.style);
      x += piece.width;
      FontMetrics m = font.Metrics(piece.style);
      lineMetrics.ascent = std::max(lineMetrics.ascent, m.ascent);
      lineMetrics.lineSkip = std::max(lineMetrics.lineSkip, m.lineSkip);
      // y holds the piece's ascent until the line's baseline is known.
      piece.y = m.ascent;
      out.pieces.push_back(piece);
      a = b;
    }
    if (in.ellipsis && x > in.box.x + 0.5f) CutLine(in, font, firstPiece, out, x);
    TextLine line;
    line.y = top;
    line.width = x;
    line.height = lineMetrics.lineSkip * in.lineSpacing;
    // With a line ascent of 18, a piece of ascent 18 sits at top + 0 and one of ascent 9 at top +
    // 9, so both baselines are at 18.
    for (size_t p = firstPiece; p < out.pieces.size(); ++p) out.pieces[p].y = top + lineMetrics.ascent - out.pieces[p].y;
    out.lines.push_back(line);
    top += line.height;
    out.width = std::max(out.width, line.width);
  }
  out.height = top;

  const Vec2 align = AlignmentPoint(in.alignment);
  // The alignment point has y up and the layout y down, hence 1 - y. A block 40 high in a box of
  // 100 moves by 0, 30 or 60 for upper, middle and lower; a block taller than the box gets a
  // negative shift unless it is upper-aligned.
  const float dy = (in.box.y - out.height) * (1 - align.y);
  for (TextLine& line : out.lines) {
    line.x = (in.box.x - line.width) * align.x;
    line.y += dy;
  }
  for (TextPiece& p : out.pieces) {
    p.x += out.lines[p.line].x;
    p.y += dy;
  }
}

}  // namespace eng
