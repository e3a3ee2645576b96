#pragma once
// The big figure below the character that climbs after it during a run: at full speed
// (the character's) while it is far behind, easing to a stop as it closes in. The
// distance ratio is not clamped, so it is faster than the character when further than
// _maxDistance behind and picks up speed again when very close. Touching the character
// only plays a touch animation; it does not end the run.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Easing.h"

namespace eng {
class Animator;
class GameObject;
}  // namespace eng
class StatePersister;

class BigRedGuyController : public eng::Component {
 public:
  static constexpr std::string_view kTouchTrigger = "Touch";

  float _maxDistance = 10;
  float _minDistance = 6.1f;
  eng::Ease _speedEase = eng::Ease::OutSine;
  eng::Ref<eng::Animator> _anim;
  eng::Ref<eng::GameObject> _char;  // carries the CharController
  eng::Ref<eng::GameObject> _startPosition;
  bool canMove = false;
  float _minSpeed = 0;

  void MoveSelf();
  float GetCurrentSpeed(float distance) const;
  void Disappear();

  float maxSpeed() const { return _maxSpeed; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;

 private:
  float _maxSpeed = 0;
  eng::Ref<StatePersister> _sp;
};
