#pragma once
// Fades the camera's clear colour to a new one over a given time.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class Camera;
}

class CameraColorTo : public eng::Component {
 public:
  eng::Color _startColor;
  eng::Color _destColor;
  float _duration = 0;

  // A duration of 0 (or less) sets the colour at once.
  void ChangeCameraColorTo(eng::Color c, float duration);
  bool changingColor() const { return _changingColor; }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  eng::Ref<eng::Camera> _camera;
  bool _changingColor = false;
  float _timePassed = 0;
};
