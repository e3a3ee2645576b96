#include "window/WindowMemory.h"

#include <SDL.h>

#include <vector>

#include "engine/core/Log.h"

namespace brinewick {
namespace {

// Before the window exists its frame is unknown; a title bar is about this tall.
constexpr Borders kGuessedBorders{32, 0, 0, 0};

std::vector<ScreenRect> UsableAreas() {
  std::vector<ScreenRect> out;
  int n = SDL_GetNumVideoDisplays();
  for (int i = 0; i < n; ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) out.push_back({r.x, r.y, r.w, r.h});
  }
  return out;
}

Borders FrameOf(SDL_Window* window) {
  Borders b;
  if (SDL_GetWindowBordersSize(window, &b.top, &b.left, &b.bottom, &b.right) != 0) return kGuessedBorders;
  return b;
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

void WindowMemory::AfterOpen(SDL_Window* window) {
  if (!window) return;
  if (fitFrame_) {
    std::vector<ScreenRect> usable = UsableAreas();
    int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    if (display < int(usable.size())) {
      ScreenRect r = FitPortrait(usable[size_t(display)], FrameOf(window));
      int w = 0, h = 0;
      SDL_GetWindowSize(window, &w, &h);
      if (r.w != w || r.h != h) SDL_SetWindowSize(window, r.w, r.h);
      SDL_SetWindowPosition(window, r.x, r.y);
    }
  }
  if (restoreFullscreen_) SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  Track(window);
}

void WindowMemory::Track(SDL_Window* window) {
  if (!window) return;
  Uint32 flags = SDL_GetWindowFlags(window);
  state_.fullscreen = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (state_.fullscreen || (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))) return;
  SDL_GetWindowPosition(window, &state_.rect.x, &state_.rect.y);
  SDL_GetWindowSize(window, &state_.rect.w, &state_.rect.h);
  tracked_ = true;
}

void WindowMemory::KeepOnDisplays(SDL_Window* window) {
  if (!window || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP)) return;
  ScreenRect now;
  SDL_GetWindowPosition(window, &now.x, &now.y);
  SDL_GetWindowSize(window, &now.w, &now.h);
  ScreenRect placed = PlaceOnDisplays(now, UsableAreas(), FrameOf(window));
  if (placed == now) return;
  SDL_SetWindowSize(window, placed.w, placed.h);
  SDL_SetWindowPosition(window, placed.x, placed.y);
}

void WindowMemory::Save(SDL_Window* window) {
  Track(window);
  if (path_.empty() || !tracked_) return;
  if (SaveWindowState(path_, state_))
    eng::Log::Info("Window: remembered " + std::to_string(state_.rect.w) + "x" + std::to_string(state_.rect.h) +
                   (state_.fullscreen ? ", fullscreen" : ""));
}

}  // namespace brinewick
