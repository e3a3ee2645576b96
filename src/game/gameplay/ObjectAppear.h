#pragma once
// Slides an object from where the scene put it to a point given in screen fractions
// ((0, 0) lower left, (1, 1) upper right), one point for landscape screens and one for
// portrait ones (a square screen counts as portrait), and back again. At the end of the
// slide in an inner sprite may hop, then a list of components is enabled.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class Camera;
class GameObject;
}  // namespace eng

class ObjectAppear : public eng::Component {
 public:
  eng::Ref<eng::Camera> cameraToPos;
  float timeToMove = 0.5f;
  eng::Vec2 normPosInLanscape{0.5f, 0.5f};
  eng::Vec2 normPosInPortrait{0.5f, 0.5f};
  bool lockX = false;
  bool lockY = false;
  bool easeBackOut = false;
  bool jumpXBeforeY = false;
  bool jumpYBeforeX = false;
  eng::Ref<eng::GameObject> innerSprite;
  bool easeBackOutInnerSpr = false;
  std::vector<eng::Ref<eng::Component>> whatToEnable;
  // The inner sprite's hop.
  float innerHopHeight = 0.2f;
  float innerHopTime = 0.1f;

  void AnimateAppearNow();
  void AnimateDisappearNow();
  void StopAnimatingNow();
  eng::Vec3 CalculateNewPos();
  void PerformJumpIfNeeded(eng::Vec3 newPos);
  void OnAnimationgComplete();
  void DisableAnimatingFlag();
  void EnableScripts();

  eng::Vec3 defPos() const { return _defPos; }

  void Awake() override;

 private:
  eng::Camera* ScreenCamera();

  eng::Ref<eng::Camera> _camera;
  eng::Vec3 _newPos;
  eng::Vec3 _defPos;
};
