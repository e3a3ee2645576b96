#pragma once
// A gentle life for still screens: its object bobs up and down and breathes (scales) around
// where the scene put it, on one slow sine. Visual only: it never touches a button's
// interactable state, and it puts the object back when it is switched off.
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
  eng::Vec3 _restPosition;
  eng::Vec3 _restScale = eng::Vec3::One();
  float _time = 0;
};
