#pragma once
// One styled stretch of a text item's plain text, colour already resolved: what the
// layout breaks into pieces and what a backend rasterises.
#include <cstdint>

#include "engine/core/Math.h"

namespace eng {

struct DrawTextRun {
  uint32_t begin = 0, end = 0;  // byte offsets into the item's text
  Color color;
  float sizeScale = 1;  // on top of the item's font size
  bool bold = false, italic = false, underline = false, strikethrough = false;
};

}  // namespace eng
