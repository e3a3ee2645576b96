#pragma once
// Sprites loaded by resource path, as game code asks for them (a glyph of a bitmap font):
// the sprite's name and its size in world units, at 100 art pixels to a unit.
//
// Rules:
// - A path registered by code (generated art, tests) wins; otherwise the art file
//   assets/sprites/<path>.svg, else .png, gives the size: an SVG's width and height (its
//   viewBox when they are missing), a PNG's header.
// - A path with neither is not found (nullopt), and is looked for again next time, so art
//   added while the game runs is picked up.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace eng {

struct SpriteResource {
  std::string name;  // what a renderer's sprite field takes
  Vec2 size;         // world units
};

class SpriteResources {
 public:
  static constexpr float kPixelsPerUnit = 100;

  static void Register(std::string path, Vec2 size);
  static void Unregister(std::string_view path);
  // Where the art lives; empty (the default) reads the assets.dir setting.
  static void SetAssetsDir(std::string dir);

  static std::optional<SpriteResource> Load(std::string_view path);

  // The size an art file declares, in art pixels; nullopt when it cannot be read.
  static std::optional<Vec2> SvgSize(const std::string& file);
  static std::optional<Vec2> PngSize(const std::string& file);
};

}  // namespace eng
