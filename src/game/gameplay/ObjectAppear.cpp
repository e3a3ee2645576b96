/*
 * Moves the object between the place it had in Awake and a target worked out from the camera's
 * aspect and the screen size. A slide in kills running tweens, computes the target, jumps an axis
 * if asked and tweens the rest; its end leads through OnAnimationgComplete, with an optional hop,
 * to EnableScripts. StopAnimatingNow takes the same end path without waiting for the slide.
 */
#include "game/gameplay/ObjectAppear.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"

void ObjectAppear::Awake() {
  _camera = cameraToPos ? cameraToPos.Get() : eng::Camera::main();
  _defPos = transform().position();
  // Until a first slide in computes a target, StopAnimatingNow puts the object at its starting
  // place.
  _newPos = _defPos;
  RegisterOperation("AnimateAppearNow", [this] { AnimateAppearNow(); });
  RegisterOperation("AnimateDisappearNow", [this] { AnimateDisappearNow(); });
  RegisterOperation("StopAnimatingNow", [this] { StopAnimatingNow(); });
  RegisterOperation("DisableAnimatingFlag", [this] { DisableAnimatingFlag(); });
  RegisterOperation("EnableScripts", [this] { EnableScripts(); });
}

// The main camera may be built after this object; look again until there is one.
eng::Camera* ObjectAppear::ScreenCamera() {
  if (!_camera) _camera = cameraToPos ? cameraToPos.Get() : eng::Camera::main();
  return _camera.Get();
}

eng::Vec3 ObjectAppear::CalculateNewPos() {
  eng::Vec3 current = transform().position();
  eng::Camera* cam = ScreenCamera();
  if (!cam) {
    _newPos = current;
    return _newPos;
  }
  const eng::ScreenInfo& s = gameObject().engine().screen();
  bool landscape = cam->aspect() > 1;
  eng::Vec2 norm = landscape ? normPosInLanscape : normPosInPortrait;
  // On a 1000 x 2000 portrait screen, (0.5, 0.25) becomes pixel (500, 500) before the camera turns
  // it into a world point.
  eng::Vec3 p = cam->ScreenToWorldPoint({norm.x * float(s.width), norm.y * float(s.height)});
  p.z = current.z;
  if (lockX) p.x = current.x;
  if (lockY) p.y = current.y;
  _newPos = p;
  return _newPos;
}

// With one flag set, that axis takes its final value at once, so the slide that follows runs along
// the other axis only.
void ObjectAppear::PerformJumpIfNeeded(eng::Vec3 newPos) {
  eng::Vec3 p = transform().position();
  if (jumpXBeforeY) p.x = newPos.x;
  if (jumpYBeforeX) p.y = newPos.y;
  transform().SetPosition(p);
}

void ObjectAppear::AnimateAppearNow() {
  eng::Tweens::Kill(transform());
  eng::Vec3 newPos = CalculateNewPos();
  PerformJumpIfNeeded(newPos);
  eng::Ease ease = easeBackOutInnerSpr ? eng::Ease::Linear : easeBackOut ? eng::Ease::OutBack : eng::Ease::OutExpo;
  eng::Tweens::Move(transform(), newPos, timeToMove).SetEase(ease).OnComplete([this] { OnAnimationgComplete(); });
}

void ObjectAppear::AnimateDisappearNow() {
  eng::Tweens::Kill(transform());
  eng::Vec3 current = transform().position();
  eng::Vec3 target = _defPos;
  // A jumped axis stays where it is, so the way out retraces the straight slide and does not
  // return to _defPos on that axis.
  if (jumpXBeforeY) target.x = current.x;
  if (jumpYBeforeX) target.y = current.y;
  eng::Tweens::Move(transform(), target, timeToMove).SetEase(eng::Ease::OutExpo);
}

void ObjectAppear::StopAnimatingNow() {
  eng::Tweens::Kill(transform());
  transform().SetPosition(_newPos);
  OnAnimationgComplete();
}

void ObjectAppear::OnAnimationgComplete() {
  eng::GameObject* inner = innerSprite.Get();
  if (!easeBackOutInnerSpr || !inner) {
    EnableScripts();
    return;
  }
  eng::Transform& t = inner->transform();
  // One timeline, so the way down starts from the top of the hop; the slide counts as
  // done when the sprite lands.
  eng::Tweens::Sequence()
      .Append(eng::Tweens::Move(t, {0, innerHopHeight, 0}, innerHopTime).SetRelative().SetEase(eng::Ease::OutQuad))
      .Append(eng::Tweens::Move(t, {0, -innerHopHeight, 0}, innerHopTime).SetRelative().SetEase(eng::Ease::InQuad))
      .SetEase(eng::Ease::Linear)
      .OnComplete([self = eng::Ref<ObjectAppear>(this)] {
        // The Ref gives null if this component is gone before the hop ends.
        if (ObjectAppear* me = self.Get()) me->DisableAnimatingFlag();
      });
}

void ObjectAppear::DisableAnimatingFlag() { EnableScripts(); }

void ObjectAppear::EnableScripts() {
  for (auto& c : whatToEnable)
    if (eng::Component* comp = c.Get()) comp->SetEnabled(true);
}
