/*
 * Shifts an object by an offset that depends on the screen's shape, and keeps that shift
 * replaceable. WantedOffset picks the offset for the current aspect, and MoveTo applies only its
 * difference from the offset already in place. Enabling the object or running the RepositionNow
 * operation makes the first placement; from then on Update refits it when the screen changes.
 */
#include "game/gameplay/iPhoneXAutoMove.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/SteadyMath.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/ScreenAspect.h"

void iPhoneXAutoMove::Awake() { RegisterOperation("RepositionNow", [this] { RepositionNow(); }); }

void iPhoneXAutoMove::OnEnable() {
  if (_repositionOnEnable) RepositionNow();
}

void iPhoneXAutoMove::Update() {
  // A new screen refits an object that was placed once, first-time-only or not.
  if (_screen.Changed(gameObject().engine()) && _firstTimeDone) MoveTo(WantedOffset());
}

eng::Vec3 iPhoneXAutoMove::WantedOffset() {
  if (!_mainCamera) _mainCamera = eng::Camera::main();
  std::optional<float> aspect = screen_fit::Aspect(_mainCamera.Get(), gameObject().engine(), "iPhoneXAutoMove");
  // With no aspect to judge by, the offset in place is returned, so MoveTo gets a zero delta and
  // nothing moves.
  if (!aspect) return _appliedOffset;
  if (screen_fit::IsVeryTall(*aspect)) return _offsetPortrait;
  if (screen_fit::IsVeryWide(*aspect)) return _offsetLandscape;
  return {};
}

void iPhoneXAutoMove::RepositionNow() {
  if (_firstTimeOnly && _firstTimeDone) return;
  _firstTimeDone = true;
  _screen.Changed(gameObject().engine());
  MoveTo(WantedOffset());
}

void iPhoneXAutoMove::MoveTo(eng::Vec3 offset) {
  // Going from an applied (0, -40) to a wanted (0, -60) moves by -20; a return to an ordinary
  // screen then moves by +60.
  eng::Vec3 delta = offset - _appliedOffset;
  _appliedOffset = offset;
  if (delta == eng::Vec3::Zero()) return;
  if (eng::RectTransform* rt = gameObject().GetComponent<eng::RectTransform>()) {
    rt->SetAnchoredPosition(rt->anchoredPosition() + delta.xy());
    return;
  }
  // In the object's own space: its axes turn with its rotation.
  float a = transform().eulerAngles().z * eng::kDeg2Rad;
  // At a rotation of 90 degrees a delta of (10, 0) becomes (0, 10) in world space.
  eng::Vec3 world{delta.x * eng::SteadyCos(a) - delta.y * eng::SteadySin(a), delta.x * eng::SteadySin(a) + delta.y * eng::SteadyCos(a),
                  delta.z};
  transform().SetPosition(transform().position() + world);
}
