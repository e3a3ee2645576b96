/*
 * Finds the character or link of a label under a screen point by laying the text out again and
 * searching the result. The point goes through the inverse world matrix into the label's rect,
 * then into layout pixels measured from the top left. The piece of text containing it is found
 * first, then the character within that piece. The link lookup starts from the resulting byte
 * offset.
 */
#include "engine/ui/TextHitTest.h"

#include <cmath>
#include <vector>

#include "engine/text/TextLayout.h"
#include "engine/text/TextMeasurerSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"

namespace eng {

namespace {

// Base size rounded to whole pixels, as fonts are opened.
float WholePixels(float pixels) { return pixels > 1 ? std::round(pixels) : 1; }

std::vector<DrawTextRun> RunsOf(const UiText& label) {
  std::vector<DrawTextRun> runs;
  for (const RichTextRun& run : label.runs()) runs.push_back(DrawTextRunOf(run, label));
  return runs;
}

size_t NextCodePoint(std::string_view text, size_t i) {
  // Bytes of the form 10xxxxxx continue a UTF-8 character, so a two-byte character is stepped over
  // whole and offsets never land inside one.
  ++i;
  while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  return i;
}

// The character of the piece whose advance covers x (layout pixels from the piece's left).
size_t OffsetInPiece(std::string_view text, const TextPiece& piece, float x, TextMeasurer& font) {
  std::string_view span = text.substr(piece.begin, piece.end - piece.begin);
  size_t i = 0;
  while (i < span.size()) {
    size_t next = NextCodePoint(span, i);
    // The whole prefix is measured, not single characters. With prefix widths 10, 18 and 27, x 12
    // fails the first test and passes the second, giving the second character.
    if (x < font.Width(span.substr(0, next), piece.style)) break;
    if (next >= span.size()) break;  // rounding at the right edge: the last character
    i = next;
  }
  return piece.begin + i;
}

}  // namespace

std::optional<size_t> TextOffsetAt(const UiText& label, Vec2 screen) {
  RectTransform* rt = label.rectTransform();
  const std::string& text = label.plainText();
  // Written as a negated comparison, the size test also rejects NaN.
  if (!rt || text.empty() || !(label.fontSize > 0)) return std::nullopt;
  Rect r = rt->rect();
  Affine2 m = rt->transform().WorldMatrix();
  if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f || !(r.width > 0) || !(r.height > 0)) return std::nullopt;
  Vec2 local = m.Inverse().Apply(Vec3{screen.x, screen.y, 0}).xy();
  if (!r.Contains(local)) return std::nullopt;

  Canvas* canvas = rt->canvas();
  const float scale = canvas ? canvas->scaleFactor() : 1;
  // For a rect from y -50 with height 100 at scale 2, a local y of 30 lies 20 units below the top
  // and becomes 40.
  const Vec2 point{(local.x - r.x) * scale, (r.y + r.height - local.y) * scale};  // from the top left, y down
  std::vector<DrawTextRun> runs = RunsOf(label);
  TextLayoutInput in;
  in.text = text;
  // The input points into runs, so that vector must stay alive and unchanged until Layout returns.
  in.runs = runs.empty() ? nullptr : runs.data();
  in.runCount = uint32_t(runs.size());
  in.basePixels = WholePixels(label.fontSize * scale);
  in.box = {std::round(r.width * scale), std::round(r.height * scale)};
  in.alignment = label.alignment;
  in.wordWrap = label.wordWrap;
  in.ellipsis = label.ellipsis;
  in.lineSpacing = label.lineSpacing;
  TextMeasurer& font = MeasurerForFont(label.fontName);
  TextLayoutResult out;
  TextLayouter().Layout(in, font, out);

  for (const TextPiece& piece : out.pieces) {
    const TextLine& line = out.lines[piece.line];
    // The far edges are exclusive, so a point on the border between two touching lines or pieces
    // belongs to just one.
    if (point.y < line.y || point.y >= line.y + line.height) continue;
    if (point.x < piece.x || point.x >= piece.x + piece.width) continue;
    return OffsetInPiece(text, piece, point.x - piece.x, font);
  }
  return std::nullopt;
}

int FindIntersectingLink(const UiText& label, Vec2 screen) {
  std::optional<size_t> offset = TextOffsetAt(label, screen);
  if (!offset) return -1;
  const RichTextLink* link = label.LinkAt(*offset);
  // The subtraction gives an index only because LinkAt is expected to return an element of links()
  // itself, not a copy.
  return link ? int(link - label.links().data()) : -1;
}

}  // namespace eng
