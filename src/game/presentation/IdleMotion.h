#pragma once
// A gentle life for still screens: its object bobs up and down and breathes (scales) on one
// slow sine. Visual only: it never touches a button's interactable state. It moves the
// object by offsets from the last frame's, so whatever else places the object (a layout
// or a safe area) keeps its say, and it takes them back when it is switched off.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class IdleMotion : public eng::Component {
 public:
  float bobHeight = 0;  // canvas units, each way
  float breathe = 0;    // fraction of the size, each way
  float period = 2.4f;  // seconds for one full swing
  float phase = 0;      // 0..1 of a period, so neighbours do not move in step

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Apply(float offset, float factor);
  float _offset = 0;  // y added last frame
  float _factor = 1;  // scale multiplied in last frame
  float _time = 0;
};
