#pragma once
// The font measures that code outside the renderer uses to find where text lies (a tap on
// a link). The window's renderer installs its own fonts, so a tap lands on the word that
// is drawn there; without one (headless) a fixed-width estimate stands in.
#include <functional>
#include <string>
#include <string_view>

#include "engine/text/TextLayout.h"

namespace eng {

// Every code point 0.55 of the pixel size wide (bold a little wider); lines 1.2 apart.
class EstimatedTextMeasurer : public TextMeasurer {
 public:
  static constexpr float kAdvance = 0.55f;
  static constexpr float kBoldAdvance = 0.6f;
  static constexpr float kAscent = 0.9f;
  static constexpr float kLineSkip = 1.2f;

  float Width(std::string_view utf8, const TextStyle& style) override;
  FontMetrics Metrics(const TextStyle& style) override;
};

// The measurer for a font name, nullptr when the source has no such font.
using TextMeasurerSource = std::function<TextMeasurer*(const std::string& fontName)>;

// The renderer calls this when it opens and again (with an empty source) when it closes.
// The source's fonts are the installing thread's: a session on another thread (a ghost's)
// measures by the estimate.
void SetTextMeasurerSource(TextMeasurerSource source);
bool HasTextMeasurerSource();
// The installed source's measurer for the font on the thread that installed it, else the
// estimate.
TextMeasurer& MeasurerForFont(const std::string& fontName);

}  // namespace eng
