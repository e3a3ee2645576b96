/*
 * Works out where the window goes and keeps its place in a small JSON file between launches.
 * LoadWindowState rejects unreadable files and sizes out of range, PlaceOnDisplays pulls a saved
 * place back onto a display, and FitPortrait gives a centred 9:16 place. Window rects leave out
 * the borders, which are added for the check against a display.
 */
#include "WindowPlacement.h"

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace brinewick {
namespace {

bool Overlaps(const ScreenRect& a, const ScreenRect& b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  // Enough of it to grab the title bar and drag it back.
  return x1 - x0 >= 64 && y1 - y0 >= 32;
}

bool WriteDurably(const std::string& path, const std::string& bytes) {
  namespace fs = std::filesystem;
  // Written beside the target and renamed over it, so a reader finds the old file or the whole new
  // one, and a failed write leaves the old one.
  std::string temp = path + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // A short write counts as a failure. The sync comes before the rename, or a crash could leave
  // the final name on incomplete data.
  bool ok = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()) && ::fsync(fd) == 0;
  // close stands first in the test so the descriptor is released even after a failed write.
  ok = ::close(fd) == 0 && ok;
  std::error_code ec;
  if (ok) fs::rename(temp, path, ec);
  if (!ok || ec) {
    fs::remove(temp, ec);
    return false;
  }
  // Syncing the directory makes the rename itself last; its result is not checked, as the file is
  // already in place.
  std::string dir = fs::path(path).parent_path().string();
  int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

}  // namespace

ScreenRect FitPortrait(const ScreenRect& usable, const Borders& b) {
  int roomW = std::max(1, usable.w - b.left - b.right);
  int roomH = std::max(1, usable.h - b.top - b.bottom);
  int h = std::min(roomH, roomW * 16 / 9);
  int w = std::max(1, h * 9 / 16);
  // Worked back from w to keep the shape after rounding: a 1920 by 1080 area without borders gives
  // h 1080, w 607, then h 1079.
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
  // With no display known there is nothing to check against, so only the minimum size applies.
  if (usable.empty()) return r;
  ScreenRect frame{r.x - b.left, r.y - b.top, r.w + b.left + b.right, r.h + b.top + b.bottom};
  for (const ScreenRect& u : usable)
    if (Overlaps(frame, u)) return r;
  const ScreenRect& u = usable.front();
  eng::Log::Info("Window: its place is on no display; moved onto the first one");
  int roomW = std::max(1, u.w - b.left - b.right), roomH = std::max(1, u.h - b.top - b.bottom);
  r.w = std::min(r.w, roomW);
  r.h = std::min(r.h, roomH);
  r.x = u.x + b.left + (roomW - r.w) / 2;
  r.y = u.y + b.top + (roomH - r.h) / 2;
  return r;
}

std::optional<WindowState> LoadWindowState(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  try {
    nlohmann::json j = nlohmann::json::parse(text.str());
    WindowState s;
    s.rect = {j.at("x").get<int>(), j.at("y").get<int>(), j.at("width").get<int>(), j.at("height").get<int>()};
    s.fullscreen = j.value("fullscreen", false);
    // Caught just below, so a bad size gets the same warning and default as broken JSON.
    if (s.rect.w <= 0 || s.rect.h <= 0 || s.rect.w > 16384 || s.rect.h > 16384) throw std::runtime_error("size");
    return s;
  } catch (const std::exception&) {
    eng::Log::Warning("Window: '" + path + "' does not read as a window place; opening at the default");
    return std::nullopt;
  }
}

bool SaveWindowState(const std::string& path, const WindowState& s) {
  nlohmann::json j{{"x", s.rect.x}, {"y", s.rect.y}, {"width", s.rect.w}, {"height", s.rect.h},
                   {"fullscreen", s.fullscreen}};
  bool ok = WriteDurably(path, j.dump() + "\n");
  if (!ok) eng::Log::Warning("Window: cannot write '" + path + "'; the next launch opens at the default");
  return ok;
}

}  // namespace brinewick
