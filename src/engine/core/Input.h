#pragma once
// The primary pointer, and typed text for a text field. Backends, scripts and tests
// inject events; they take effect at the start of the next frame (frame step 1), in the
// order given.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct PointerEvent {
  enum class Kind { Down, Up, Move } kind;
  Vec2 position;      // screen pixels, origin bottom-left
  bool fromKey = false;  // a key or gamepad button acting as a tap: hits no UI
};

class Input {
 public:
  void InjectDown(Vec2 screenPos, bool fromKey = false);
  void InjectUp(Vec2 screenPos, bool fromKey = false);
  void InjectMove(Vec2 screenPos);
  // Down and up within the same frame.
  void InjectTap(Vec2 screenPos, bool fromKey = false);

  bool GetMouseButtonDown(int button = 0) const { return button == 0 && down_; }
  bool GetMouseButton(int button = 0) const { return button == 0 && held_; }
  bool GetMouseButtonUp(int button = 0) const { return button == 0 && up_; }
  Vec2 mousePosition() const { return position_; }
  int touchCount() const { return held_ ? 1 : 0; }
  bool multiTouchEnabled() const { return multiTouch_; }
  void SetMultiTouchEnabled(bool on) { multiTouch_ = on; }

  // Drops the events not applied yet (a resume countdown swallows taps).
  void DiscardQueued() { queued_.clear(); }

  // Text typed for a field that asked for it: UTF-8, with kErase for a deletion, kDone
  // for Enter and kCancel for Escape. While a field wants text the backend sends the
  // keys here instead of making taps and menu keys of them.
  static constexpr char kErase = '\b';
  static constexpr char kDone = '\n';
  static constexpr char kCancel = '\x1b';
  void InjectText(std::string_view utf8) { queuedText_.append(utf8); }
  const std::string& text() const { return text_; }  // this frame's
  void SetTextWanted(bool on) { textWanted_ = on; }
  bool textWanted() const { return textWanted_; }

  // Frame step 1; returns the events applied this frame for UI dispatch.
  const std::vector<PointerEvent>& BeginFrame();

 private:
  std::vector<PointerEvent> queued_;
  std::vector<PointerEvent> frame_;
  std::string queuedText_, text_;
  bool textWanted_ = false;
  Vec2 position_;
  bool down_ = false, held_ = false, up_ = false;
  bool multiTouch_ = false;
};

}  // namespace eng
