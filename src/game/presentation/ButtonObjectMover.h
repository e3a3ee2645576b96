#pragma once
// While its button is held, moves one object's pivot, which shifts where its image is
// drawn (the anchored position stays). Reached through the button's pointer bindings.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

class ButtonObjectMover : public eng::Component {
 public:
  eng::Ref<eng::GameObject> objectToMove;
  eng::Vec2 pressedObjectPivot{0.5f, 0.55f};

  void OnButtonDown();
  void OnButtonUp();

  void Awake() override;

 private:
  eng::Vec2 _defPivot{0.5f, 0.5f};
  eng::Ref<eng::RectTransform> _trans;
};
