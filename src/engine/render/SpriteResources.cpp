/*
 * Turns a sprite path into a name and a world size. Load tries a process-wide table filled by
 * Register first, then reads just enough of an art file to learn its size: the opening svg tag, or
 * the first 24 bytes of a PNG. File sizes are in art pixels and are divided by kPixelsPerUnit,
 * while registered sizes are returned as given. Nothing read from disk is stored, so each Load of
 * an unregistered path opens files again.
 */
#include "engine/render/SpriteResources.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "engine/core/Settings.h"

namespace eng {

namespace {

// A function-local static exists from its first use, so Register works even during static
// initialisation. The transparent std::less<> lets find take a string_view without building a
// string.
std::map<std::string, Vec2, std::less<>>& Registered() {
  static std::map<std::string, Vec2, std::less<>> sprites;
  return sprites;
}

std::string& AssetsDirOverride() {
  static std::string dir;
  return dir;
}

std::string AssetsDir() {
  if (!AssetsDirOverride().empty()) return AssetsDirOverride();
  Settings& s = Settings::Current();
  return s.IsDefined("assets.dir") ? s.Get("assets.dir") : std::string();
}

// The value of name="..." inside the tag, empty when absent.
std::string Attribute(const std::string& tag, const std::string& name) {
  size_t at = 0;
  while ((at = tag.find(name, at)) != std::string::npos) {
    // Skips a name that is only the tail of another: in stroke-width="2" width="62", the first
    // "width" follows '-', so the search goes on to the second.
    bool wordStart = at == 0 || tag[at - 1] == ' ' || tag[at - 1] == '\n' || tag[at - 1] == '\t';
    size_t eq = at + name.size();
    while (eq < tag.size() && tag[eq] == ' ') ++eq;
    if (wordStart && eq < tag.size() && tag[eq] == '=') {
      size_t open = tag.find_first_of("\"'", eq);
      if (open == std::string::npos) return {};
      size_t close = tag.find(tag[open], open + 1);
      if (close == std::string::npos) return {};
      return tag.substr(open + 1, close - open - 1);
    }
    at = eq;
  }
  return {};
}

// "62", "62px", "62.5": a positive length; percentages and other units do not count.
std::optional<float> Length(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  float v = std::strtof(text.c_str(), &end);
  std::string unit(end);
  // Written as !(v > 0) so that NaN fails too; text with no number parses as 0 and also fails.
  // "100%" leaves the unit "%", which sends SvgSize to the viewBox.
  if (!(v > 0) || !(unit.empty() || unit == "px")) return std::nullopt;
  return v;
}

}  // namespace

void SpriteResources::Register(std::string path, Vec2 size) { Registered()[std::move(path)] = size; }

void SpriteResources::Unregister(std::string_view path) {
  if (auto it = Registered().find(path); it != Registered().end()) Registered().erase(it);
}

void SpriteResources::SetAssetsDir(std::string dir) { AssetsDirOverride() = std::move(dir); }

std::optional<SpriteResource> SpriteResources::Load(std::string_view path) {
  if (path.empty()) return std::nullopt;
  if (auto it = Registered().find(path); it != Registered().end()) return SpriteResource{it->first, it->second};
  std::string dir = AssetsDir();
  if (dir.empty()) return std::nullopt;
  std::string base = dir + "/sprites/" + std::string(path);
  std::optional<Vec2> pixels = SvgSize(base + ".svg");
  if (!pixels) pixels = PngSize(base + ".png");
  if (!pixels) return std::nullopt;
  // An SVG of 62 by 50 pixels becomes 0.62 by 0.5 world units.
  return SpriteResource{std::string(path), *pixels / kPixelsPerUnit};
}

std::optional<Vec2> SpriteResources::SvgSize(const std::string& file) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t open = text.find("<svg");
  size_t close = open == std::string::npos ? open : text.find('>', open);
  if (close == std::string::npos) return std::nullopt;
  std::string tag = text.substr(open, close - open);
  std::optional<float> w = Length(Attribute(tag, "width"));
  std::optional<float> h = Length(Attribute(tag, "height"));
  // One usable length is not enough: width="62" height="100%" takes both sizes from the viewBox.
  if (w && h) return Vec2{*w, *h};
  std::istringstream box(Attribute(tag, "viewBox"));
  float x = 0, y = 0, bw = 0, bh = 0;
  if (box >> x >> y >> bw >> bh && bw > 0 && bh > 0) return Vec2{bw, bh};
  return std::nullopt;
}

std::optional<Vec2> SpriteResources::PngSize(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char header[24] = {};
  // A file shorter than 24 bytes fails here. The header holds the 8-byte signature, the first
  // chunk's length and type, then width at byte 16 and height at 20.
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (int i = 0; i < 8; ++i)
    if (header[i] != kSignature[i]) return std::nullopt;
  // PNG integers are big-endian: bytes 0, 0, 1, 0 give 256. Widening before the shift keeps a high
  // top byte out of the sign bit.
  auto be32 = [&](int at) {
    return (uint32_t(header[at]) << 24) | (uint32_t(header[at + 1]) << 16) | (uint32_t(header[at + 2]) << 8) |
           uint32_t(header[at + 3]);
  };
  uint32_t w = be32(16), h = be32(20);
  if (w == 0 || h == 0) return std::nullopt;
  return Vec2{float(w), float(h)};
}

}  // namespace eng
