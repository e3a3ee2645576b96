#pragma once
// The window's place on the desktop: planned before it opens (WindowPlacement's rules),
// settled once the window manager has said how big its frame is, followed while it
// lives, saved when it closes.
//
// Rules:
// - An X window manager tells the frame some time after the window is mapped; until
//   then SDL reports a frame of zero. The window waits for it (at most kFrameWaitTurns
//   turns of the loop), then settles once: a first window is refitted so that its frame
//   fits the work area, a remembered one is moved so that its client area is exactly
//   where it was.
// - A remembered window is created where its frame was (its client's place less the
//   frame it had), so with the same window manager it needs no move at all.
// - A backend that cannot tell the frame at all (offscreen) settles at once, on a guess.
#include <string>

#include "window/WindowPlacement.h"
#include "engine/sdl/SdlWindow.h"

namespace brinewick {

class WindowMemory {
 public:
  // About a second and a half of turns at 60 Hz: a window manager that has not framed
  // the window by then draws none.
  static constexpr int kFrameWaitTurns = 90;

  // path: the remembered place's file; empty remembers nothing.
  explicit WindowMemory(std::string path) : path_(std::move(path)) {}

  // Size and place for the window about to open. sizeGiven: the window.size setting was
  // given, and wins over what is remembered.
  void Plan(eng::sdl::WindowConfig& config, bool sizeGiven);
  // Once open: fullscreen comes back; the wait for the frame begins.
  void AfterOpen(eng::sdl::SdlWindow& window);
  // Each turn of the loop, after the events: the settling step (see the rules).
  void Settle(eng::sdl::SdlWindow& window);
  bool settled() const { return wait_ == Wait::None; }
  // Each turn of the loop: the windowed rect, kept while fullscreen hides it.
  void Track(const eng::sdl::SdlWindow& window);
  void Save(const eng::sdl::SdlWindow& window);
  // After the displays changed: a window left on none is brought back onto one.
  void KeepOnDisplays(eng::sdl::SdlWindow& window);

 private:
  enum class Wait { None, FirstFit, Remembered };
  // seen: the frame is the window manager's, not a guess.
  void SettleNow(eng::sdl::SdlWindow& window, const Borders& frame, bool seen);

  std::string path_;
  Wait wait_ = Wait::None;
  int waitedTurns_ = 0;
  ScreenRect wanted_;  // the client area a remembered window goes back to
  bool restoreFullscreen_ = false;
  WindowState state_;
  bool tracked_ = false;
};

}  // namespace brinewick
