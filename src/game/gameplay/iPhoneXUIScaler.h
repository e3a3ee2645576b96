#pragma once
// Picks the canvas scaler's width-or-height match by the screen's shape: very wide
// screens (aspect above 2) lean on the height less, very tall ones (below 0.5) more.
// Applied when enabled and whenever the screen's size changes.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/gameplay/ScreenSizeWatch.h"

namespace eng {
class Camera;
class CanvasScaler;
}  // namespace eng

class iPhoneXUIScaler : public eng::Component {
 public:
  float landsXScaleMatch = 0.373f;
  float portXScaleMatch = 0.627f;
  float standartMatch = 0.5f;
  eng::Ref<eng::Camera> _mainCamera;
  eng::Ref<eng::CanvasScaler> _cs;

  void RepositionNow();

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  ScreenSizeWatch _screen;
};
