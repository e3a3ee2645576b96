/*
 * Works out where a window's client area goes and stores that place as JSON. Both placing
 * functions take the borders off a usable area before centring in it, so the rect they return is
 * the client's and the frame lies around it. Loading checks sizes and borders but not the
 * position: a place off the displays loads normally, and PlaceOnDisplays moves it.
 */
#include "window/WindowPlacement.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"

namespace brinewick {
namespace {

// A window place is a line of JSON; anything much bigger is no window place.
constexpr std::size_t kMaxWindowStateBytes = 4096;

// Rects that lie apart give a negative width or height and fail too. On a display 1920 wide, a
// frame starting at x 1856 still shows 64 points and can pass; at 1857 it cannot.
bool Overlaps(const ScreenRect& a, const ScreenRect& b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  // Enough of it to grab the title bar and drag it back.
  return x1 - x0 >= 64 && y1 - y0 >= 32;
}

}  // namespace

ScreenRect FitPortrait(const ScreenRect& usable, const Borders& b) {
  int roomW = std::max(1, usable.w - b.left - b.right);
  int roomH = std::max(1, usable.h - b.top - b.bottom);
  int h = std::min(roomH, roomW * 16 / 9);
  int w = std::max(1, h * 9 / 16);
  // Integer division rounds down, so the height is taken again from the rounded width. A usable
  // area of 1920x1032 at 0,0 with a top border of 32 leaves 1920x1000: width 562, height 999,
  // placed at 679,32.
  h = std::max(1, w * 16 / 9);
  ScreenRect r;
  r.w = w;
  r.h = h;
  r.x = usable.x + b.left + (roomW - w) / 2;
  r.y = usable.y + b.top + (roomH - h) / 2;
  return r;
}

ScreenRect PlaceOnDisplays(const ScreenRect& saved, const std::vector<ScreenRect>& usable, const Borders& b) {
  ScreenRect r = saved;
  r.w = std::max(r.w, kSmallestWindowSide);
  r.h = std::max(r.h, kSmallestWindowSide);
  if (usable.empty()) return r;
  ScreenRect frame{r.x - b.left, r.y - b.top, r.w + b.left + b.right, r.h + b.top + b.bottom};
  // One display showing enough of the frame settles it: the rect keeps its place even if it is
  // larger than that display.
  for (const ScreenRect& u : usable)
    if (Overlaps(frame, u)) return r;
  const ScreenRect& u = usable.front();
  eng::Log::Info("Window: its place is on no display; moved onto the first one");
  int roomW = std::max(1, u.w - b.left - b.right), roomH = std::max(1, u.h - b.top - b.bottom);
  // Fitting wins over kSmallestWindowSide here: on a small display the result may be under it.
  r.w = std::min(r.w, roomW);
  r.h = std::min(r.h, roomH);
  r.x = u.x + b.left + (roomW - r.w) / 2;
  r.y = u.y + b.top + (roomH - r.h) / 2;
  return r;
}

std::optional<WindowState> LoadWindowState(const std::string& path) {
  std::string text, why;
  switch (eng::SafeFile::ReadCapped(path, kMaxWindowStateBytes, text, why)) {
    case eng::SafeFile::Read::Missing: return std::nullopt;
    case eng::SafeFile::Read::Refused:
      eng::Log::Warning("Window: '" + path + "': " + why + "; opening at the default");
      return std::nullopt;
    case eng::SafeFile::Read::Ok: break;
  }
  try {
    nlohmann::json j = nlohmann::json::parse(text);
    WindowState s;
    s.rect = {j.at("x").get<int>(), j.at("y").get<int>(), j.at("width").get<int>(), j.at("height").get<int>()};
    s.fullscreen = j.value("fullscreen", false);
    if (j.contains("frame")) {
      const nlohmann::json& f = j.at("frame");
      s.frame = {f.at("top").get<int>(), f.at("left").get<int>(), f.at("bottom").get<int>(), f.at("right").get<int>()};
      for (int side : {s.frame.top, s.frame.left, s.frame.bottom, s.frame.right})
        if (side < 0 || side > 1024) throw std::runtime_error("frame");
    }
    // This throw and the one above land in the same catch as bad JSON or a missing key, so a
    // half-read state is not returned.
    if (s.rect.w <= 0 || s.rect.h <= 0 || s.rect.w > 16384 || s.rect.h > 16384) throw std::runtime_error("size");
    return s;
  } catch (const std::exception&) {
    eng::Log::Warning("Window: '" + path + "' does not read as a window place; opening at the default");
    return std::nullopt;
  }
}

bool SaveWindowState(const std::string& path, const WindowState& s) {
  nlohmann::json frame{{"top", s.frame.top}, {"left", s.frame.left}, {"bottom", s.frame.bottom},
                       {"right", s.frame.right}};
  // The x, y, width and height keys must match those LoadWindowState asks for, or its at calls
  // throw and the place is dropped.
  nlohmann::json j{{"x", s.rect.x},           {"y", s.rect.y},   {"width", s.rect.w}, {"height", s.rect.h},
                   {"fullscreen", s.fullscreen}, {"frame", frame}};
  std::string why;
  bool ok = eng::SafeFile::Replace(path, j.dump() + "\n", why);
  if (!ok) eng::Log::Warning("Window: cannot write '" + path + "': " + why + "; the next launch opens at the default");
  return ok;
}

}  // namespace brinewick
