#pragma once
// Destroys its object a fixed time after its start step.
#include "engine/core/Component.h"

class DestroyOverTime : public eng::Component {
 public:
  float time = 1;

  void Dest();

  void Awake() override;
  void Start() override;
};
