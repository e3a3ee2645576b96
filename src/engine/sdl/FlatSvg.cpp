/*
 * Recognises an SVG that is one plain rectangle filling its view box, and returns its colour and
 * size. It matches the text with regular expressions rather than parsing XML, and whatever it does
 * not recognise gives nullopt. First the tags are counted, then the rectangle's attributes are
 * checked by name, and last their values are compared with the view box.
 */
#include "engine/sdl/FlatSvg.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <regex>

namespace eng::sdl {
namespace {

// The value of name="..." inside one tag; empty when absent.
std::string Attribute(const std::string& tag, const std::string& name) {
  std::smatch m;
  // The whitespace before the name keeps "x" from matching inside "rx". Only double-quoted values
  // are found.
  std::regex re("\\s" + name + "\\s*=\\s*\"([^\"]*)\"");
  return std::regex_search(tag, m, re) ? m[1].str() : std::string();
}

bool ReadHexColor(const std::string& s, FlatFill& out) {
  if (s.size() != 7 || s[0] != '#') return false;
  // Checked up front because strtol would quietly stop at a bad digit. out is written only once
  // the whole string has passed: "#1e90ff" gives 30, 144, 255.
  for (size_t i = 1; i < 7; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  auto channel = [&](size_t at) { return uint8_t(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)); };
  out.r = channel(1);
  out.g = channel(3);
  out.b = channel(5);
  return true;
}

bool IsNumber(const std::string& s, double want) {
  if (s.empty()) return false;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // The number must use up the whole string, so "100%" does not equal 100.
  return end && *end == '\0' && v == want;
}

}  // namespace

std::optional<FlatFill> ReadFlatSvg(const std::string& bytes) {
  // Exactly two element tags: <svg> and one <rect>; no groups, paths or styles.
  static const std::regex kTag("<([A-Za-z][A-Za-z0-9:_-]*)[^>]*>");
  std::string svgTag, rectTag;
  int elements = 0;
  for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), kTag); it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[1].str();
    ++elements;
    // A second svg or rect falls through to the last branch and is refused like an unknown
    // element. Closing tags do not match kTag, which wants a letter right after the bracket.
    if (name == "svg" && svgTag.empty()) svgTag = it->str();
    else if (name == "rect" && rectTag.empty()) rectTag = it->str();
    else return std::nullopt;
  }
  if (elements != 2 || svgTag.empty() || rectTag.empty()) return std::nullopt;
  int vx = 0, vy = 0, vw = 0, vh = 0;
  const std::string box = Attribute(svgTag, "viewBox");
  if (std::sscanf(box.c_str(), "%d %d %d %d", &vx, &vy, &vw, &vh) != 4 || vw <= 0 || vh <= 0) return std::nullopt;
  // Every attribute the rectangle has must be one we understand, and opaque.
  static const std::regex kAttr("\\s([A-Za-z:-]+)\\s*=");
  for (auto it = std::sregex_iterator(rectTag.begin(), rectTag.end(), kAttr); it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[1].str();
    // Names such as rx, opacity, style or transform end the check here, since they could change
    // what is drawn.
    if (name != "x" && name != "y" && name != "width" && name != "height" && name != "fill") return std::nullopt;
  }
  const std::string x = Attribute(rectTag, "x"), y = Attribute(rectTag, "y");
  if ((!x.empty() && !IsNumber(x, vx)) || (!y.empty() && !IsNumber(y, vy))) return std::nullopt;
  // A missing x or y means 0, which fits only a view box that starts at 0. With "10 0 100 50", x
  // must be given as 10.
  if ((x.empty() && vx != 0) || (y.empty() && vy != 0)) return std::nullopt;
  if (!IsNumber(Attribute(rectTag, "width"), vw) || !IsNumber(Attribute(rectTag, "height"), vh)) return std::nullopt;
  FlatFill fill;
  if (!ReadHexColor(Attribute(rectTag, "fill"), fill)) return std::nullopt;
  fill.width = vw;
  fill.height = vh;
  return fill;
}

}  // namespace eng::sdl
