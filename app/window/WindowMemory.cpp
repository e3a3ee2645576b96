#include "window/WindowMemory.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/sdl/SdlDisplays.h"

namespace brinewick {
namespace {

// Before the window exists its frame is unknown; a title bar is about this tall.
constexpr Borders kGuessedBorders{32, 0, 0, 0};

ScreenRect FromPoints(const eng::sdl::PointRect& r) { return {r.x, r.y, r.w, r.h}; }

std::vector<ScreenRect> UsableAreas() {
  std::vector<ScreenRect> out;
  for (const eng::sdl::PointRect& r : eng::sdl::UsableDisplayAreas()) out.push_back(FromPoints(r));
  return out;
}

Borders FrameOf(const eng::sdl::SdlWindow& window) {
  const std::optional<eng::sdl::FrameBorders> b = window.frame();
  if (!b) return kGuessedBorders;
  return {b->top, b->left, b->bottom, b->right};
}

}  // namespace

void WindowMemory::Plan(eng::sdl::WindowConfig& config, bool sizeGiven) {
  if (sizeGiven) return;  // the given size, centred
  std::vector<ScreenRect> usable = UsableAreas();
  if (std::optional<WindowState> saved = path_.empty() ? std::nullopt : LoadWindowState(path_)) {
    ScreenRect r = PlaceOnDisplays(saved->rect, usable, kGuessedBorders);
    config.width = r.w;
    config.height = r.h;
    config.placed = true;
    config.x = r.x;
    config.y = r.y;
    restoreFullscreen_ = saved->fullscreen;
    state_ = {r, saved->fullscreen};
    tracked_ = true;
    return;
  }
  if (usable.empty()) return;
  ScreenRect r = FitPortrait(usable.front(), kGuessedBorders);
  config.width = r.w;
  config.height = r.h;
  config.placed = true;
  config.x = r.x;
  config.y = r.y;
  fitFrame_ = true;
}

void WindowMemory::AfterOpen(eng::sdl::SdlWindow& window) {
  if (!window.isOpen()) return;
  if (fitFrame_) {
    std::vector<ScreenRect> usable = UsableAreas();
    int display = std::max(0, window.display());
    if (display < int(usable.size())) {
      ScreenRect r = FitPortrait(usable[size_t(display)], FrameOf(window));
      const eng::sdl::PointRect now = window.place();
      if (r.w != now.w || r.h != now.h) window.Resize(r.w, r.h);
      window.MoveTo(r.x, r.y);
    }
  }
  if (restoreFullscreen_) window.EnterFullscreen();
  Track(window);
}

void WindowMemory::Track(const eng::sdl::SdlWindow& window) {
  if (!window.isOpen()) return;
  state_.fullscreen = window.fullscreen();
  if (state_.fullscreen || window.minimized() || window.maximized()) return;
  state_.rect = FromPoints(window.place());
  tracked_ = true;
}

void WindowMemory::KeepOnDisplays(eng::sdl::SdlWindow& window) {
  if (!window.isOpen() || window.fullscreen()) return;
  const ScreenRect now = FromPoints(window.place());
  ScreenRect placed = PlaceOnDisplays(now, UsableAreas(), FrameOf(window));
  if (placed == now) return;
  window.Resize(placed.w, placed.h);
  window.MoveTo(placed.x, placed.y);
}

void WindowMemory::Save(const eng::sdl::SdlWindow& window) {
  Track(window);
  if (path_.empty() || !tracked_) return;
  if (SaveWindowState(path_, state_))
    eng::Log::Info("Window: remembered " + std::to_string(state_.rect.w) + "x" + std::to_string(state_.rect.h) +
                   (state_.fullscreen ? ", fullscreen" : ""));
}

}  // namespace brinewick
