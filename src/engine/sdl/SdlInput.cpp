/*
 * Drains SDL's event queue into the engine's input on each Poll and returns what the frame loop
 * must act on itself. Each event goes through Handle: while text is wanted HandleText sees it
 * first, and what it does not take reaches the switch. Mouse, finger and tap keys share
 * lastPointer_, so a key's tap lands where the pointer last was. The held state (fingerDown_,
 * mouseDown_, keysDown_, padsHoldingA_) lives across polls, since a press and its release may come
 * in different frames.
 */
#include "engine/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <string>

namespace eng::sdl {
namespace {

// Asked on key-down and key-up alike, so that a key that raised the count of held keys also lowers
// it.
bool IsTapKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_SPACE:
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_UP:
    case SDLK_DOWN:
    case SDLK_w:
    case SDLK_s:
      return true;
    default:
      return false;
  }
}

MenuKey KeyAsMenuKey(const SDL_Keysym& key) {
  switch (key.sym) {
    case SDLK_UP: return MenuKey::Up;
    case SDLK_DOWN: return MenuKey::Down;
    case SDLK_LEFT: return MenuKey::Left;
    case SDLK_RIGHT: return MenuKey::Right;
    case SDLK_TAB: return (key.mod & KMOD_SHIFT) ? MenuKey::Previous : MenuKey::Next;
    case SDLK_SPACE:
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return MenuKey::Accept;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return MenuKey::Back;
    default: return MenuKey::Other;
  }
}

MenuKey PadAsMenuKey(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return MenuKey::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return MenuKey::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return MenuKey::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return MenuKey::Right;
    case SDL_CONTROLLER_BUTTON_A: return MenuKey::Accept;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK: return MenuKey::Back;
    default: return MenuKey::Other;
  }
}

// Pixels come from the window's renderer; with no renderer or an empty size the window's size in
// points stands in. With no window both stay 0.
void PixelSize(SDL_Window* window, int& w, int& h) {
  w = h = 0;
  if (SDL_Renderer* r = window ? SDL_GetRenderer(window) : nullptr) SDL_GetRendererOutputSize(r, &w, &h);
  if ((w <= 0 || h <= 0) && window) SDL_GetWindowSize(window, &w, &h);
}

}  // namespace

SdlInput::~SdlInput() {
  for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
}

// SDL gives the mouse in window points from the top. In an 800x600 window with 1600x1200 pixels
// the scale is 2, so (100, 100) becomes (200, 1000). A window size of 0 leaves the scale at 1
// rather than dividing by it.
Vec2 SdlInput::MousePixels(SDL_Window* window, int x, int y) const {
  int pw, ph, ww = 0, wh = 0;
  PixelSize(window, pw, ph);
  if (window) SDL_GetWindowSize(window, &ww, &wh);
  float sx = ww > 0 ? float(pw) / float(ww) : 1, sy = wh > 0 ? float(ph) / float(wh) : 1;
  return {float(x) * sx, float(ph) - float(y) * sy};
}

// Finger positions are fractions of the window from the top: y 0.25 in 1200 pixels becomes 900.
Vec2 SdlInput::FingerPixels(SDL_Window* window, float x, float y) const {
  int pw, ph;
  PixelSize(window, pw, ph);
  return {x * float(pw), (1 - y) * float(ph)};
}

void SdlInput::OpenController(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // A controller announced again must not be held twice, or controllerCount would be too high and
  // CloseController, which drops one entry, would leave the other.
  for (SDL_GameController* c : controllers_)
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) return;
  if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) controllers_.push_back(c);
}

void SdlInput::CloseController(int instanceId) {
  for (size_t i = 0; i < controllers_.size(); ++i)
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controllers_[i])) == instanceId) {
      SDL_GameControllerClose(controllers_[i]);
      controllers_.erase(controllers_.begin() + long(i));
      return;
    }
}

PolledEvents SdlInput::Poll(Input& input, SDL_Window* window) {
  PolledEvents out;
  // SDL's text input is switched only when the wish changes, and before the queue is drained.
  if (input.textWanted() != textOn_) {
    textOn_ = input.textWanted();
    if (textOn_) SDL_StartTextInput();
    else SDL_StopTextInput();
  }
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event, input, window, out);
  return out;
}

// Key-ups are not taken, so a tap key held since before the typing began still ends its tap in
// Handle. Key-downs other than F11 are swallowed even where they do nothing here.
bool SdlInput::HandleText(const SDL_Event& event, Input& input) {
  if (event.type == SDL_TEXTINPUT) {
    input.InjectText(event.text.text);
    return true;
  }
  if (event.type != SDL_KEYDOWN) return false;
  switch (event.key.keysym.sym) {
    case SDLK_BACKSPACE: input.InjectText(std::string(1, Input::kErase)); return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (!event.key.repeat) input.InjectText(std::string(1, Input::kDone));
      return true;
    case SDLK_ESCAPE:
      if (!event.key.repeat) input.InjectText(std::string(1, Input::kCancel));
      return true;
    case SDLK_F11: return false;  // fullscreen as ever
    default: return true;  // typed, not a tap nor a menu key
  }
}

void SdlInput::Handle(const SDL_Event& event, Input& input, SDL_Window* window, PolledEvents& out) {
  auto keyDown = [&] {
    // Only the first held key presses: with Space then W down the count goes 1, 2, and the release
    // comes when it is back at 0.
    if (keysDown_++ == 0) input.InjectDown(lastPointer_, true);
  };
  auto keyUp = [&] {
    // The count may be 0 here, as when Enter went down while text was wanted and lifts afterwards;
    // it must not go negative.
    if (keysDown_ > 0 && --keysDown_ == 0) input.InjectUp(lastPointer_, true);
  };
  if (input.textWanted() && HandleText(event, input)) return;
  switch (event.type) {
    case SDL_QUIT: out.quit = true; break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        // Minimised and focus are kept apart, so gaining focus alone does not end a pause that
        // minimising began.
        case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: minimized_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: out.resized = true; break;
        case SDL_WINDOWEVENT_EXPOSED: out.exposed = true; break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: out.resized = true; break;  // another DPI, maybe
        default: break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      // While a finger is the pointer a mouse press is dropped; mouseDown_ then stays false and
      // its release is dropped as well.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || fingerDown_) break;
      lastPointer_ = MousePixels(window, event.button.x, event.button.y);
      mouseDown_ = true;
      out.pointerPressed = true;
      input.InjectDown(lastPointer_);
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      lastPointer_ = MousePixels(window, event.button.x, event.button.y);
      mouseDown_ = false;
      input.InjectUp(lastPointer_);
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID || fingerDown_) break;
      lastPointer_ = MousePixels(window, event.motion.x, event.motion.y);
      input.InjectMove(lastPointer_);
      break;
    case SDL_FINGERDOWN:
      // The mouse, or an earlier finger, keeps the pointer until it lifts; finger_ tells whose
      // moves and lift count.
      if (fingerDown_ || mouseDown_) break;
      fingerDown_ = true;
      finger_ = event.tfinger.fingerId;
      out.pointerPressed = true;
      lastPointer_ = FingerPixels(window, event.tfinger.x, event.tfinger.y);
      input.InjectDown(lastPointer_);
      break;
    case SDL_FINGERMOTION:
      if (!fingerDown_ || event.tfinger.fingerId != finger_) break;
      lastPointer_ = FingerPixels(window, event.tfinger.x, event.tfinger.y);
      input.InjectMove(lastPointer_);
      break;
    case SDL_FINGERUP:
      if (!fingerDown_ || event.tfinger.fingerId != finger_) break;
      fingerDown_ = false;
      lastPointer_ = FingerPixels(window, event.tfinger.x, event.tfinger.y);
      input.InjectUp(lastPointer_);
      break;
    case SDL_KEYDOWN:
      if (!event.key.repeat && event.key.keysym.sym != SDLK_F11) out.menuKeys.push_back(KeyAsMenuKey(event.key.keysym));
      // Escape is reported both as Back in menuKeys and in back, so a caller acting on both would
      // go back twice.
      if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
        if (!event.key.repeat) ++out.back;
      } else if (event.key.keysym.sym == SDLK_F11) {
        if (!event.key.repeat) out.toggleFullscreen = true;
      } else if (IsTapKey(event.key.keysym.sym) && !event.key.repeat) {
        keyDown();
      }
      break;
    case SDL_KEYUP:
      if (IsTapKey(event.key.keysym.sym)) keyUp();
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      out.menuKeys.push_back(PadAsMenuKey(event.cbutton.button));
      if (event.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
        // One entry per gamepad, so a second down without an up between does not raise the count
        // of held keys.
        if (std::find(padsHoldingA_.begin(), padsHoldingA_.end(), event.cbutton.which) == padsHoldingA_.end()) {
          padsHoldingA_.push_back(event.cbutton.which);
          keyDown();
        }
      } else if (event.cbutton.button == SDL_CONTROLLER_BUTTON_B || event.cbutton.button == SDL_CONTROLLER_BUTTON_BACK) {
        ++out.back;
      }
      break;
    case SDL_CONTROLLERBUTTONUP:
      if (event.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
        auto held = std::find(padsHoldingA_.begin(), padsHoldingA_.end(), event.cbutton.which);
        if (held != padsHoldingA_.end()) {
          padsHoldingA_.erase(held);
          keyUp();
        }
      }
      break;
    case SDL_DISPLAYEVENT:  // a monitor came, went or turned
      out.resized = true;
      out.displaysChanged = true;
      break;
    // SDL gives a device index when a controller is added but an instance id when it is removed.
    case SDL_CONTROLLERDEVICEADDED: OpenController(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: {
      // Its button-up will never come.
      auto held = std::find(padsHoldingA_.begin(), padsHoldingA_.end(), event.cdevice.which);
      if (held != padsHoldingA_.end()) {
        padsHoldingA_.erase(held);
        keyUp();
      }
      CloseController(event.cdevice.which);
      break;
    }
    default: break;
  }
}

}  // namespace eng::sdl
