#pragma once
// A character's happy jump: two hops with a squash on each landing, back exactly where it
// stood. A new Play restarts it from there.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class HappyHop : public eng::Component {
 public:
  float height = 80;  // canvas units
  float time = 0.8f;  // both hops
  int hops = 2;

  void Play();
  bool hopping() const { return _hopping; }

 private:
  eng::Vec3 _restPosition;
  eng::Vec3 _restScale = eng::Vec3::One();
  bool _hopping = false;
};
