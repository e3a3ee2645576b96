#include "window/WindowSize.h"

#include <cstdio>

namespace brinewick {

std::optional<PixelSize> ParseWindowSize(const std::string& text) {
  int w = 0, h = 0;
  char tail = 0;
  // Beyond this no display or texture exists; a typo must not ask for gigabytes.
  constexpr int kMaxSide = 16384;
  if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &tail) != 2) return std::nullopt;
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return std::nullopt;
  return PixelSize{w, h};
}

}  // namespace brinewick
