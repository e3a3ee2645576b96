#pragma once
// While its button is held, shifts several objects by a fixed offset (from where each is
// now) and puts them back at their recorded places on release. Sliding off and back on
// while held shifts again from the recorded places, never twice over.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class ButtonObjectsMover : public eng::Component {
 public:
  std::vector<eng::Ref<eng::GameObject>> objectsToMove;
  eng::Vec2 offset{0, -10};

  void OnButtonDown();
  void OnButtonUp();
  void OnPointerEnter();
  void OnPointerExit();
  // Records where every object is now as its place at rest.
  void FixDefPoses();

  bool pressed() const { return _pressed; }

  void Awake() override;

 private:
  void Shift();
  void Restore();

  std::vector<eng::Vec2> _defPoses;
  bool _pressed = false;
};
