/*
 * Collects pointer events and text between frames and applies them together in BeginFrame, which
 * sets the button state that the getters report.
 */
#include "engine/core/Input.h"

namespace eng {

void Input::InjectDown(Vec2 p, bool fromKey) { queued_.push_back({PointerEvent::Kind::Down, p, fromKey}); }
void Input::InjectUp(Vec2 p, bool fromKey) { queued_.push_back({PointerEvent::Kind::Up, p, fromKey}); }
void Input::InjectMove(Vec2 p) { queued_.push_back({PointerEvent::Kind::Move, p, false}); }
void Input::InjectTap(Vec2 p, bool fromKey) {
  InjectDown(p, fromKey);
  InjectUp(p, fromKey);
}

const std::vector<PointerEvent>& Input::BeginFrame() {
  // Down and up last one frame, while held_ carries over. A tap sets both and leaves held_ false.
  down_ = up_ = false;
  frame_.clear();
  frame_.swap(queued_);
  text_.clear();
  text_.swap(queuedText_);
  for (const PointerEvent& e : frame_) {
    if (!e.fromKey) position_ = e.position;
    switch (e.kind) {
      case PointerEvent::Kind::Down:
        down_ = true;
        held_ = true;
        break;
      case PointerEvent::Kind::Up:
        // A release without a press, such as one whose press was discarded, does not count as up.
        if (held_) up_ = true;
        held_ = false;
        break;
      case PointerEvent::Kind::Move: break;
    }
  }
  return frame_;
}

}  // namespace eng
