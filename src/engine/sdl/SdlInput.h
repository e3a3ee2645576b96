#pragma once
// SDL events to the engine's primary pointer, and the window events the frame loop
// acts on.
//
// Rules:
// - The mouse's left button and the first finger down are the pointer; other fingers
//   wait until it lifts. Touch and mouse are separate events (SDL makes no copies of one
//   as the other here), so each is handled on its own.
// - Space, Enter, Up, Down, W, S and a gamepad's A button are a tap (fromKey, so they hit
//   no UI); key repeat does not tap again.
// - Escape and a gamepad's B or Back button are "back"; F11 asks for fullscreen; the
//   caller decides what they do.
// - Every key and gamepad button press is also reported as a menu key (arrows and the
//   d-pad, Tab and Shift+Tab, Space/Enter/A as accept, anything else as other), so the
//   menus can be worked without a pointer; the tap is made all the same.
// - A gamepad removed while it holds A lets go of its tap, so the next tap is not lost.
// - Minimised or without focus, the window asks to pause; restored with focus, to resume.
// - While the engine's input wants text (a name being typed), typed text goes to it,
//   Backspace, Enter and Escape as its erase, done and cancel, and no key taps or makes a
//   menu key; F11 still toggles fullscreen.
#include <vector>

#include "engine/core/Input.h"

struct SDL_Window;
typedef union SDL_Event SDL_Event;
typedef struct _SDL_GameController SDL_GameController;

namespace eng::sdl {

enum class MenuKey { Up, Down, Left, Right, Next, Previous, Accept, Back, Other };

struct PolledEvents {
  bool quit = false;
  int back = 0;  // presses of Escape (or the gamepad's back) this poll
  bool toggleFullscreen = false;
  bool resized = false;
  bool exposed = false;
  std::vector<MenuKey> menuKeys;  // in the order pressed
  bool pointerPressed = false;    // a mouse button or a finger went down
  bool displaysChanged = false;   // a monitor came, went or turned
};

class SdlInput {
 public:
  SdlInput() = default;
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Drains SDL's queue into the engine's input. window: for the pixel size and the
  // point-to-pixel scale of mouse positions.
  PolledEvents Poll(Input& input, SDL_Window* window);
  // One event; Poll calls it for each. Public so tests can feed events directly.
  void Handle(const SDL_Event& event, Input& input, SDL_Window* window, PolledEvents& out);

  bool wantsPause() const { return minimized_ || !focused_; }
  // The first open game controller, nullptr when none.
  SDL_GameController* controller() const { return controllers_.empty() ? nullptr : controllers_.front(); }
  size_t controllerCount() const { return controllers_.size(); }

 private:
  Vec2 MousePixels(SDL_Window* window, int x, int y) const;
  Vec2 FingerPixels(SDL_Window* window, float x, float y) const;
  void OpenController(int deviceIndex);
  void CloseController(int instanceId);
  // True when the event was text for the field that wants it.
  bool HandleText(const SDL_Event& event, Input& input);

  std::vector<SDL_GameController*> controllers_;
  bool minimized_ = false;
  bool focused_ = true;  // until told otherwise: some displays never send the first focus
  bool fingerDown_ = false;
  long long finger_ = 0;
  bool mouseDown_ = false;
  bool textOn_ = false;
  int keysDown_ = 0;  // tap keys held: the tap ends when the last one lifts
  std::vector<int> padsHoldingA_;  // instance ids of the gamepads among them
  Vec2 lastPointer_;
};

}  // namespace eng::sdl
