/*
 * Runs one linear tween from 0 to 1 and turns its progress into height and squash, computed each
 * time from the rest pose that Play recorded, so errors do not add up from frame to frame;
 * completion writes that pose back exactly.
 */
#include "game/presentation/HappyHop.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SteadyMath.h"
#include "engine/tween/Tweens.h"

void HappyHop::Play() {
  eng::Tweens::Kill(this);
  // A hop cut short leaves the object off its place. Put it back first, or the lines below would
  // record that pose as rest.
  if (_hopping) {
    transform().SetLocalPosition(_restPosition);
    transform().SetLocalScale(_restScale);
  }
  _restPosition = transform().localPosition();
  _restScale = transform().localScale();
  _hopping = true;
  eng::Ref<HappyHop> self(this);
  const int n = hops > 0 ? hops : 1;
  eng::Tweens::Value(0, 1, time, [self, n](float t) {
    HappyHop* h = self.Get();
    if (!h) return;
    // Each hop is a half sine up; near the ground it squashes wide, in the air it stretches.
    const float s = eng::SteadySin(3.14159265f * std::fmod(t * float(n), 1.0f));
    eng::Vec3 p = h->_restPosition;
    p.y += h->height * s;
    h->transform().SetLocalPosition(p);
    // With two hops, t = 0.25 gives s = 1 and the rest size, while t = 0.5 gives s = 0 and 12%
    // wider and lower. At t = 1 the squash is forced to zero.
    const float squash = 0.12f * (1 - s) * (t < 1 ? 1.0f : 0.0f);
    h->transform().SetLocalScale({h->_restScale.x * (1 + squash), h->_restScale.y * (1 - squash), h->_restScale.z});
  })
      .SetEase(eng::Ease::Linear)
      .SetTarget(this)
      .OnComplete([self] {
        if (HappyHop* h = self.Get()) {
          h->transform().SetLocalPosition(h->_restPosition);
          h->transform().SetLocalScale(h->_restScale);
          h->_hopping = false;
        }
      });
}
