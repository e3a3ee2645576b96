/*
 * Writes one of three match values into a canvas scaler according to the screen's aspect. The
 * value is assigned outright, never adjusted, so RepositionNow can be repeated from enabling, a
 * size change or its registered operation.
 */
#include "game/gameplay/iPhoneXUIScaler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "game/gameplay/ScreenAspect.h"

void iPhoneXUIScaler::Awake() {
  // A scaler set in the scene wins; only an empty reference is filled from this object.
  if (!_cs) _cs = gameObject().GetComponent<eng::CanvasScaler>();
  RegisterOperation("RepositionNow", [this] { RepositionNow(); });
}

void iPhoneXUIScaler::OnEnable() {
  _screen.Changed(gameObject().engine());
  RepositionNow();
}

void iPhoneXUIScaler::Update() {
  if (_screen.Changed(gameObject().engine())) RepositionNow();
}

void iPhoneXUIScaler::RepositionNow() {
  eng::CanvasScaler* cs = _cs.Get();
  if (!cs) {
    eng::Log::Warning("iPhoneXUIScaler: '" + gameObject().name() + "' has no canvas scaler");
    return;
  }
  if (!_mainCamera) _mainCamera = eng::Camera::main();
  std::optional<float> aspect = screen_fit::Aspect(_mainCamera.Get(), gameObject().engine(), "iPhoneXUIScaler");
  // With no aspect to judge by, the scaler keeps its last match.
  if (!aspect) return;
  if (screen_fit::IsVeryWide(*aspect))
    cs->matchWidthOrHeight = landsXScaleMatch;
  else if (screen_fit::IsVeryTall(*aspect))
    cs->matchWidthOrHeight = portXScaleMatch;
  else
    cs->matchWidthOrHeight = standartMatch;
}
