/*
 * Shifts the active items down at once, then tweens each back to its place, one stagger apart.
 * What is tracked is each item's offset and not its position, so a move made by other code in the
 * meantime survives.
 */
#include "game/presentation/StaggeredEntrance.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tweens.h"

namespace {

// Moves by the change in offset only: going from 0 to 90 takes y down by 90, and going back to 0
// returns it. A negative target, as in the overshoot, puts the item above its place.
void Lower(eng::GameObject* o, float& offset, float to) {
  if (!o) return;
  eng::Vec3 p = o->transform().localPosition();
  p.y -= to - offset;
  o->transform().SetLocalPosition(p);
  offset = to;
}

}  // namespace

void StaggeredEntrance::OnEnable() {
  if (_running) Settle();  // a new entrance mid-way starts from where things belong
  _offsets.assign(items.size(), 0);
  _running = true;
  float delay = firstDelay;
  eng::Ref<StaggeredEntrance> self(this);
  for (size_t i = 0; i < items.size(); ++i) {
    eng::GameObject* item = items[i].Get();
    if (!item || !item->activeSelf()) continue;  // the row's gaps do not wait
    Lower(item, _offsets[i], rise);
    const float drop = rise;
    eng::Tweens::Value(0, 1, riseTime, [self, i, drop](float t) {
      StaggeredEntrance* s = self.Get();
      // Guards against the component being gone or _offsets having shrunk since the tween began.
      if (s && i < s->_offsets.size())
        Lower(s->items[i].Get(), s->_offsets[i], drop * (1 - eng::EvaluateEase(eng::Ease::OutBack, t)));
    })
        .SetDelay(delay)
        .SetEase(eng::Ease::Linear)
        .SetTarget(this);
    delay += stagger;
  }
  // With three items and the defaults, the last rise ends at 0.57 s and this runs at 0.63 s, since
  // delay already holds one more stagger.
  eng::Tweens::DelayedCall(delay + riseTime, [self] {
    if (StaggeredEntrance* s = self.Get()) s->Rest();  // every rise is done by now
  }).SetTarget(this);
}

void StaggeredEntrance::OnDisable() {
  if (_running) Settle();
}

void StaggeredEntrance::Settle() {
  eng::Tweens::Kill(this);
  Rest();
}

void StaggeredEntrance::Rest() {
  for (size_t i = 0; i < items.size() && i < _offsets.size(); ++i) Lower(items[i].Get(), _offsets[i], 0);
  _running = false;
}
