#pragma once
// The window.size setting, "WIDTHxHEIGHT": the window's points, and the picture's pixels
// of a screenshot when it is given.
#include <optional>
#include <string>

namespace brinewick {

struct PixelSize {
  int width = 0;
  int height = 0;
};

// Nullopt for text that is not two positive whole numbers joined by 'x'.
std::optional<PixelSize> ParseWindowSize(const std::string& text);

}  // namespace brinewick
