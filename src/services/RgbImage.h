#pragma once
// A picture in memory: rows top to bottom, three bytes (red, green, blue) per pixel.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace svc {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3

  bool valid() const {
    return width > 0 && height > 0 && rgb.size() == std::size_t(width) * std::size_t(height) * 3;
  }
};

}  // namespace svc
