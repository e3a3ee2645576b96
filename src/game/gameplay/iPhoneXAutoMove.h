#pragma once
// Moves an object by an offset on very tall (aspect below 0.5) or very wide (above 2)
// screens, e.g. to clear a notch. The offset applied is remembered, so enabling again
// or a new screen replaces it instead of adding another.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/gameplay/ScreenSizeWatch.h"

namespace eng {
class Camera;
}

class iPhoneXAutoMove : public eng::Component {
 public:
  eng::Vec3 _offsetPortrait;
  eng::Vec3 _offsetLandscape;
  bool _repositionOnEnable = true;
  bool _firstTimeOnly = true;
  eng::Ref<eng::Camera> _mainCamera;

  void RepositionNow();
  // The offset the current screen asks for (zero on an ordinary screen or no screen).
  eng::Vec3 WantedOffset();

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void MoveTo(eng::Vec3 offset);

  bool _firstTimeDone = false;
  eng::Vec3 _appliedOffset;
  ScreenSizeWatch _screen;
};
