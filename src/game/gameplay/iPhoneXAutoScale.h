#pragma once
// Scales an object on very wide (aspect above 2) or very tall (below 0.5) screens from
// the scale it was built with. Applied when enabled and whenever the screen's size changes.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/gameplay/ScreenSizeWatch.h"

namespace eng {
class Camera;
}

class iPhoneXAutoScale : public eng::Component {
 public:
  bool _scaleOnLandscape = false;
  float _landscapeScaleFactor = 1;
  bool _scaleOnPortrait = false;
  float _portraitScaleFactor = 1;
  eng::Ref<eng::Camera> _mainCamera;

  void RepositionNow();

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  eng::Vec3 _defScale = eng::Vec3::One();
  ScreenSizeWatch _screen;
};
