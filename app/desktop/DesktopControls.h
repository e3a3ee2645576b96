#pragma once
// The desktop's ways into the game beside the pointer, once per turn of the window loop:
// menu keys (keyboard and gamepad), Escape and its "Quit?" confirmation, and the pause
// with its resume countdown. The window loop polls, hands the events here, and asks
// whether to step and whether to quit.
//
// Rules:
// - In a run every tap key keeps being a tap (the input backend makes it); menu keys do
//   nothing else there, and Escape closes nothing but a popup.
// - On the menus: arrows, Tab and the d-pad move the focus ring over the buttons on top;
//   Space, Enter and A press the focused button, or the main button of the panel on top
//   when none is focused (Play on the start and end screens).
// - Escape (B) closes the panel on top (the back handler); with none, on the start or
//   end screen, it opens "Quit?" (QuitDialog): Escape again, or Enter, quits; Left, Right
//   and Tab move the ring between QUIT and STAY and Enter presses the one ringed; any
//   other key answers stay, and so does a click anywhere but QUIT (once the click has
//   reached the buttons). The pointer hides the ring.
#include <functional>
#include <vector>

#include "desktop/DesktopOverlay.h"
#include "desktop/MenuFocus.h"
#include "desktop/PauseGate.h"
#include "engine/sdl/SdlInput.h"

namespace brinewick {

class Session;

class DesktopControls {
 public:
  // onBack: closes the panel on top and says true, or false when there is none (see
  // WindowOptions); without one Escape quits at once.
  DesktopControls(Session& session, std::function<bool(Session&)> onBack);

  // The poll's menu keys and pointer; true when the player chose to quit.
  bool Handle(const std::vector<eng::sdl::MenuKey>& keys, bool pointerPressed);
  // True while frames must not run (PauseGate); drops the taps a frozen run is given.
  bool HoldFrames(bool wantsPause, double now);
  // Before drawing: a clicked answer to "Quit?" is taken, the ring follows its button.
  void BeforeDraw();

  DesktopOverlay& overlay() { return overlay_; }
  MenuFocus& focus() { return focus_; }
  const PauseGate& pause() const { return pause_; }

 private:
  bool InRun();
  bool HandleKey(eng::sdl::MenuKey key);
  bool HandlePromptKey(eng::sdl::MenuKey key);
  void Stay();
  // The popup's clicked answer, and a click that pressed neither button.
  void TakeAnswer();

  Session& session_;
  std::function<bool(Session&)> onBack_;
  DesktopOverlay overlay_;
  MenuFocus focus_;
  PauseGate pause_;
  bool ringWanted_ = false;
  bool quitChosen_ = false;
  int64_t clickFrame_ = -1;  // the frame a click on the popup was seen at; -1: none
};

}  // namespace brinewick
