#pragma once
// The window's place on the desktop: planned before it opens (WindowPlacement's rules),
// fitted once its frame is known, followed while it lives, saved when it closes.
#include <string>

#include "window/WindowPlacement.h"
#include "engine/sdl/SdlWindow.h"

namespace brinewick {

class WindowMemory {
 public:
  // path: the remembered place's file; empty remembers nothing.
  explicit WindowMemory(std::string path) : path_(std::move(path)) {}

  // Size and place for the window about to open. sizeGiven: the window.size setting was
  // given, and wins over what is remembered.
  void Plan(eng::sdl::WindowConfig& config, bool sizeGiven);
  // Once open: a first window shrinks so its title bar fits too; fullscreen comes back.
  void AfterOpen(eng::sdl::SdlWindow& window);
  // Each turn of the loop: the windowed rect, kept while fullscreen hides it.
  void Track(const eng::sdl::SdlWindow& window);
  void Save(const eng::sdl::SdlWindow& window);
  // After the displays changed: a window left on none is brought back onto one.
  void KeepOnDisplays(eng::sdl::SdlWindow& window);

 private:
  std::string path_;
  bool fitFrame_ = false;  // planned from the display: check the frame once it is known
  bool restoreFullscreen_ = false;
  WindowState state_;
  bool tracked_ = false;
};

}  // namespace brinewick
