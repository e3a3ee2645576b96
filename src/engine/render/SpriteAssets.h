#pragma once
// Where a sprite's art lives: assets/sprites/<name>.svg, else <name>.png. "white" needs no
// file (a plain white square: flashes and plain panels use it). A sprite with neither is
// drawn as a placeholder and logged once, so missing art shows on screen instead of
// crashing or vanishing.
#include <string>
#include <unordered_map>

namespace eng {

enum class SpriteFileKind { Svg, Png, BuiltinWhite, Missing };

struct SpriteFile {
  SpriteFileKind kind = SpriteFileKind::Missing;
  std::string path;  // empty unless Svg or Png
};

class SpriteAssets {
 public:
  // assetsDir holds sprites/ (and fonts/). Empty: every sprite is missing.
  explicit SpriteAssets(std::string assetsDir);

  const std::string& assetsDir() const { return assetsDir_; }
  // Looked up once per name; the first lookup of a missing sprite logs one line.
  const SpriteFile& Find(const std::string& name);
  bool IsMissing(const std::string& name) { return Find(name).kind == SpriteFileKind::Missing; }
  // The backend found the file unreadable: from now on the sprite counts as missing.
  void MarkBroken(const std::string& name);

 private:
  std::string assetsDir_;
  std::unordered_map<std::string, SpriteFile> files_;
};

}  // namespace eng
