#pragma once
// Where the window opens and what it remembers between launches.
//
// Rules:
// - With no size given and nothing remembered, the window opens at the largest portrait
//   (9:16) size whose frame, title bar included, fits the usable area of its display.
// - It remembers its windowed size and position, whether it was fullscreen and the frame
//   the window manager gave it, in a small JSON file in the data folder, written durably
//   when the window closes; the next launch opens its client area exactly there.
// - A remembered rect that lies on no display (a monitor gone) is moved onto the first
//   one and shrunk to fit it; one too small to play in grows to the smallest window.
// - A damaged file is one log line and the defaults.
#include <optional>
#include <string>
#include <vector>

namespace brinewick {

struct ScreenRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const ScreenRect&) const = default;
};

struct Borders {
  int top = 0, left = 0, bottom = 0, right = 0;
  bool operator==(const Borders&) const = default;
};

struct WindowState {
  ScreenRect rect;  // the windowed client area, in points
  bool fullscreen = false;
  Borders frame;    // the window manager's frame last seen; zero when none was seen
};

inline constexpr int kSmallestWindowSide = 320;

// The largest 9:16 client area whose frame fits the usable area, centred in it.
ScreenRect FitPortrait(const ScreenRect& usable, const Borders& borders);
// The remembered rect moved onto the displays' usable areas (see the rules).
ScreenRect PlaceOnDisplays(const ScreenRect& saved, const std::vector<ScreenRect>& usable, const Borders& borders);

std::optional<WindowState> LoadWindowState(const std::string& path);
bool SaveWindowState(const std::string& path, const WindowState& state);

}  // namespace brinewick
