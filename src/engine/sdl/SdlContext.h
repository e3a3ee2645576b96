#pragma once
// SDL's video, events, game controllers, SDL_image and SDL_ttf for as long as one of
// these lives. Nested contexts share the libraries (SDL counts its initialisations).
#include <string>

namespace eng::sdl {

class SdlContext {
 public:
  // Later: the game controllers' subsystem waits for StartControllers (a window's first
  // picture goes up without the devices' search).
  enum class Controllers { Now, Later };
  explicit SdlContext(Controllers controllers = Controllers::Now);
  ~SdlContext();
  SdlContext(const SdlContext&) = delete;
  SdlContext& operator=(const SdlContext&) = delete;

  // False (with the reason in error()) when video could not start.
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  bool textOk() const { return ttf_; }
  // Starts the game controllers' subsystem if it has not started; controllers plugged in
  // already arrive as device-added events.
  void StartControllers();

  // Offscreen drawing whatever the desktop: for screenshots and tests. Only before the
  // first context, and only when SDL_VIDEODRIVER does not choose already.
  static void PreferOffscreenVideo();
  // Whether a window could show anywhere: a video driver is named, or X11 or Wayland
  // is reachable by its environment variable.
  static bool DisplayAvailable();

 private:
  bool ok_ = false;
  bool ttf_ = false;
  bool controllersTried_ = false;
  bool controllers_ = false;
  std::string error_;
};

}  // namespace eng::sdl
