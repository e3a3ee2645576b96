/*
 * Holds one program-wide source of font measurers and falls back to a fixed-width estimate when
 * none is installed or it returns null for a font.
 */
#include "engine/text/TextMeasurerSource.h"

#include <utility>

namespace eng {

namespace {

TextMeasurerSource& Source() {
  // Built on first use, so it does not depend on the order of static initialisation.
  static TextMeasurerSource source;
  return source;
}

size_t CodePoints(std::string_view utf8) {
  size_t n = 0;
  // Skips UTF-8 continuation bytes, so a two-byte letter counts once.
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

float EstimatedTextMeasurer::Width(std::string_view utf8, const TextStyle& style) {
  float advance = style.bold ? kBoldAdvance : kAdvance;
  return float(CodePoints(utf8)) * advance * style.pixels;
}

FontMetrics EstimatedTextMeasurer::Metrics(const TextStyle& style) {
  return {style.pixels * kAscent, style.pixels * kLineSkip};
}

void SetTextMeasurerSource(TextMeasurerSource source) { Source() = std::move(source); }

bool HasTextMeasurerSource() { return bool(Source()); }

TextMeasurer& MeasurerForFont(const std::string& fontName) {
  static EstimatedTextMeasurer estimate;
  if (Source())
    if (TextMeasurer* m = Source()(fontName)) return *m;
  return estimate;
}

}  // namespace eng
