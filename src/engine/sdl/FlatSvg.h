#pragma once
// Art that is one opaque rectangle over its whole view box ("white", "ui_dim", the pool)
// needs no rasteriser: a 2048 px raster of it costs 60-70 ms and 16 MB, a tiny texture of
// its colour draws the same pixels at any size. Anything else is not flat.
#include <cstdint>
#include <optional>
#include <string>

namespace eng::sdl {

struct FlatFill {
  uint8_t r = 0, g = 0, b = 0;
  int width = 0, height = 0;  // the view box, in SVG units
};

std::optional<FlatFill> ReadFlatSvg(const std::string& bytes);

}  // namespace eng::sdl
