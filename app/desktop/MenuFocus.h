#pragma once
// The keyboard and gamepad focus over the menus' buttons.
//
// Rules:
// - The candidates are the buttons a tap at their centre would press now (UiPress): so
//   only those of the screen or panel on top; full-window backdrops are left out, and so
//   is a button cut by the edge of the mask it scrolls in.
// - The first move puts the focus on the main button of the screen or panel on top
//   (MainButton: the one Enter presses), else on the first button in reading order
//   (top to bottom, then left to right).
// - Next/Previous (Tab) walk the reading order round; an arrow goes to the nearest
//   button in its direction, or stays.
// - A focused button that stops being a candidate (its panel closed) loses the focus.
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class Engine;
class UiButton;
}  // namespace eng

namespace brinewick {

enum class MenuMove { Up, Down, Left, Right, Next, Previous };

class MenuFocus {
 public:
  // Moves (or places) the focus; false when there is no button to focus.
  bool Move(eng::Engine& engine, MenuMove move);
  // Presses the focused button; false when there is none or it cannot be pressed.
  bool PressFocused(eng::Engine& engine);
  void Clear() { focused_ = nullptr; }

  // The focused button while it is still a candidate.
  eng::UiButton* focused(eng::Engine& engine);
  // Where the ring goes: the focused button's screen rect.
  std::optional<eng::Rect> ringRect(eng::Engine& engine);

 private:
  eng::Ref<eng::UiButton> focused_;
};

}  // namespace brinewick
