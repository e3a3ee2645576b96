/*
 * Carries the window's client rect through one launch: Plan fills the config before opening,
 * AfterOpen starts the settling, Settle corrects size and place once the frame is known or the
 * wait runs out, and Save writes the result. wait_ is the shared gate: while it is not None, Track
 * records nothing, so a place still to be corrected does not overwrite the remembered one in
 * state_. The geometry and the file format are left to WindowPlacement's functions.
 */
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

bool AnySide(const Borders& b) { return b.top || b.left || b.bottom || b.right; }

Borders FrameOf(const eng::sdl::SdlWindow& window) {
  const std::optional<eng::sdl::FrameBorders> b = window.frame();
  if (!b) return kGuessedBorders;
  return {b->top, b->left, b->bottom, b->right};
}

std::string Describe(const ScreenRect& r) {
  return std::to_string(r.w) + "x" + std::to_string(r.h) + " at " + std::to_string(r.x) + "," + std::to_string(r.y);
}

}  // namespace

void WindowMemory::Plan(eng::sdl::WindowConfig& config, bool sizeGiven) {
  // wait_ stays None on this path, so Settle does nothing and Track follows the window from its
  // opening.
  if (sizeGiven) return;  // the given size, centred
  std::vector<ScreenRect> usable = UsableAreas();
  if (std::optional<WindowState> saved = path_.empty() ? std::nullopt : LoadWindowState(path_)) {
    // A saved frame of all zeros means none was seen, so the fit test uses the guess; the config
    // position below still subtracts the saved zeros.
    const Borders frame = AnySide(saved->frame) ? saved->frame : kGuessedBorders;
    ScreenRect r = PlaceOnDisplays(saved->rect, usable, frame);
    config.width = r.w;
    config.height = r.h;
    config.placed = true;
    // SDL places a new window's frame where it is told: the frame it had goes before the client.
    config.x = r.x - saved->frame.left;
    config.y = r.y - saved->frame.top;
    restoreFullscreen_ = saved->fullscreen;
    // Filled before opening, with tracked_ set, so that a window closed before it settles still
    // saves this place.
    state_ = {r, saved->fullscreen, saved->frame};
    wanted_ = r;
    wait_ = Wait::Remembered;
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
  wait_ = Wait::FirstFit;
}

void WindowMemory::AfterOpen(eng::sdl::SdlWindow& window) {
  if (!window.isOpen()) return;
  if (restoreFullscreen_) window.EnterFullscreen();
  Settle(window);
  Track(window);
}

void WindowMemory::Settle(eng::sdl::SdlWindow& window) {
  if (wait_ == Wait::None || !window.isOpen()) return;
  const std::optional<eng::sdl::FrameBorders> b = window.frame();
  if (!b) {
    SettleNow(window, kGuessedBorders, false);  // this backend never tells
    return;
  }
  const Borders frame{b->top, b->left, b->bottom, b->right};
  // AfterOpen's call counts as the first turn: with a zero frame, calls 1 to 89 return here and
  // the 90th settles as frameless.
  if (!AnySide(frame) && ++waitedTurns_ < kFrameWaitTurns) return;
  SettleNow(window, frame, AnySide(frame));
}

void WindowMemory::SettleNow(eng::sdl::SdlWindow& window, const Borders& frame, bool seen) {
  const Wait was = wait_;
  // Cleared first so that settling happens once and the Track call below is not turned away.
  wait_ = Wait::None;
  if (window.fullscreen()) {
    eng::Log::Info("Window: fullscreen; its windowed place stays " + Describe(state_.rect));
    return;  // the windowed place is what was remembered
  }
  ScreenRect target = wanted_;
  if (was == Wait::FirstFit) {
    std::vector<ScreenRect> usable = UsableAreas();
    const int display = std::max(0, window.display());
    if (display >= int(usable.size())) return;
    target = FitPortrait(usable[size_t(display)], frame);
  }
  const ScreenRect now = FromPoints(window.place());
  if (target.w != now.w || target.h != now.h) window.Resize(target.w, target.h);
  if (target.x != now.x || target.y != now.y) window.MoveTo(target.x, target.y);
  // A guess is not stored, because the next Plan would subtract it from the position as if it were
  // real.
  state_.frame = seen ? frame : Borders{};
  Track(window);
  eng::Log::Info("Window: settled at " + Describe(FromPoints(window.place())) + ", frame " +
                 std::to_string(frame.top) + "/" + std::to_string(frame.left) + "/" + std::to_string(frame.bottom) +
                 "/" + std::to_string(frame.right));
}

void WindowMemory::Track(const eng::sdl::SdlWindow& window) {
  if (!window.isOpen() || wait_ != Wait::None) return;  // not where it belongs yet
  // Set before the return below, so that a window closed in fullscreen saves the flag along with
  // its last windowed rect.
  state_.fullscreen = window.fullscreen();
  if (state_.fullscreen || window.minimized() || window.maximized()) return;
  state_.rect = FromPoints(window.place());
  tracked_ = true;
}

void WindowMemory::KeepOnDisplays(eng::sdl::SdlWindow& window) {
  if (!window.isOpen() || window.fullscreen()) return;
  const ScreenRect now = FromPoints(window.place());
  // PlaceOnDisplays also enforces the smallest side, so a window still on a display can be resized
  // here.
  ScreenRect placed = PlaceOnDisplays(now, UsableAreas(), FrameOf(window));
  if (placed == now) return;
  window.Resize(placed.w, placed.h);
  window.MoveTo(placed.x, placed.y);
}

void WindowMemory::Save(const eng::sdl::SdlWindow& window) {
  Track(window);
  // With nothing tracked, state_ still holds a zero size, which LoadWindowState would refuse.
  if (path_.empty() || !tracked_) return;
  if (SaveWindowState(path_, state_))
    eng::Log::Info("Window: remembered " + Describe(state_.rect) + (state_.fullscreen ? ", fullscreen" : ""));
}

}  // namespace brinewick
