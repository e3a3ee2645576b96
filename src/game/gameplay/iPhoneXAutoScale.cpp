/*
 * Sets an object's scale from the one saved in Awake, choosing the factor by the screen's shape.
 * OnEnable and Update both go through RepositionNow, which may run any number of times with the
 * same result.
 */
#include "game/gameplay/iPhoneXAutoScale.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/gameplay/ScreenAspect.h"

void iPhoneXAutoScale::Awake() {
  // Later scales start from this saved value; multiplying the current scale would compound on
  // every screen change.
  _defScale = transform().localScale();
  RegisterOperation("RepositionNow", [this] { RepositionNow(); });
}

void iPhoneXAutoScale::OnEnable() {
  _screen.Changed(gameObject().engine());
  RepositionNow();
}

void iPhoneXAutoScale::Update() {
  if (_screen.Changed(gameObject().engine())) RepositionNow();
}

void iPhoneXAutoScale::RepositionNow() {
  if (!_mainCamera) _mainCamera = eng::Camera::main();
  std::optional<float> aspect = screen_fit::Aspect(_mainCamera.Get(), gameObject().engine(), "iPhoneXAutoScale");
  if (!aspect) return;
  // A very wide screen with its flag off falls through to the saved scale.
  if (screen_fit::IsVeryWide(*aspect) && _scaleOnLandscape)
    transform().SetLocalScale(_defScale * _landscapeScaleFactor);
  else if (screen_fit::IsVeryTall(*aspect) && _scaleOnPortrait)
    transform().SetLocalScale(_defScale * _portraitScaleFactor);
  else
    transform().SetLocalScale(_defScale);
}
