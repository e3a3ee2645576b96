#pragma once
// What Enter (or A) presses when no button has the keyboard focus: the main button of
// the screen or panel on top.
namespace eng {
class Engine;
class UiButton;
}  // namespace eng

namespace brinewick {

// Presses the first of the main buttons, topmost panel first, that a player could press
// now (a button under a panel cannot be); false when none could be.
bool PressMainButton(eng::Engine& engine);
// That button, or nullptr.
eng::UiButton* FindMainButton(eng::Engine& engine);

}  // namespace brinewick
