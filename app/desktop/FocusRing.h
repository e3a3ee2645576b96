#pragma once
// The keyboard focus ring, drawn round the button it marks in that button's own shape:
// a circle round a round button, a pill round a pill, rounded corners round a tile.
//
// Rules:
// - A rounded rect, a gap outside the button, of one even stroke: four straight bars and
//   four corners. A corner is a quarter of a ring sprite, clipped by a mask; the ring
//   sprites come in a few stroke-to-radius shares and the nearest is used, its stroke
//   then setting the bars', so the whole ring is one width.
// - Its pieces live in a canvas whose units are screen pixels (DesktopOverlay's).
// - "FocusRingTop/Bottom/Left/Right" are the four sides, each as long as the ring.
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace brinewick {

// The corner radius of a button's art as a share of its shorter side (0.5: a circle or a
// pill), by the sprite it is drawn with.
float CornerShareOf(const std::string& sprite);

class FocusRing {
 public:
  FocusRing(eng::Engine& engine, eng::GameObject* canvas);

  // Round a button's screen rect (pixels, origin bottom-left) whose corners are
  // cornerShare of its shorter side; nullopt hides the ring.
  void Show(std::optional<eng::Rect> button, float cornerShare, eng::Vec2 screen);
  bool shown() const;

 private:
  void Place(eng::GameObject* obj, eng::Rect r);

  eng::Ref<eng::GameObject> root_;
  eng::Ref<eng::GameObject> sides_[4];      // top, bottom, left, right
  eng::Ref<eng::GameObject> bars_[4][2];    // each side's bar: its dark edge and its light middle
  eng::Ref<eng::GameObject> corners_[4];    // masks: top-left, top-right, bottom-left, bottom-right
  eng::Ref<eng::GameObject> cornerRings_[4];
};

}  // namespace brinewick
