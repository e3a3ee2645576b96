#pragma once
// Presses a named button the way a player would: a pointer tap on the centre of its rect,
// dispatched through the UI, so only a control the player could reach gets the click.
//
// A press goes through when the active object of that name has an interactable button
// that is the topmost pointer target at its centre. Otherwise it is refused, with a log
// line and "press-ignored target=NAME reason=R":
//   missing  no object of that name
//   hidden   the object is inactive, or its centre is off the screen
//   disabled no enabled button on it, or the button is not interactable
//   covered  something else (or nothing) takes the pointer at its centre
//   paused   the application is in the background
// The click itself traces "press target=NAME" when the engine dispatches it.
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace eng {
class Engine;
class UiButton;
}

namespace brinewick {

struct PressCheck {
  const char* refusal = nullptr;  // one of the reasons above; nullptr when it can be pressed
  std::string detail;             // for the log line
  eng::Vec2 point;                // where to tap when it can
  bool ok() const { return refusal == nullptr; }
};

// Looks only; changes nothing and traces nothing.
PressCheck CheckPress(eng::Engine& engine, std::string_view name);
// Checks, then queues the tap for the next frame or traces the refusal. True when queued.
bool Press(eng::Engine& engine, std::string_view name);
// The same for one button (several may share a name): checks and, when it can be
// pressed, queues the tap. Nothing is traced.
PressCheck CheckPressButton(eng::Engine& engine, eng::UiButton& button);
bool PressButton(eng::Engine& engine, eng::UiButton& button);

}  // namespace brinewick
