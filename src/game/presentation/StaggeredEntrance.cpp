#include "game/presentation/StaggeredEntrance.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tweens.h"

void StaggeredEntrance::OnEnable() {
  if (_running) Settle();  // a new entrance mid-way starts from where things belong
  _restY.clear();
  for (const eng::Ref<eng::GameObject>& ref : items) _restY.push_back(ref ? ref->transform().localPosition().y : 0);
  _running = true;
  float delay = firstDelay;
  for (size_t i = 0; i < items.size(); ++i) {
    eng::GameObject* item = items[i].Get();
    if (!item || !item->activeSelf()) continue;  // the row's gaps do not wait
    eng::Ref<eng::GameObject> ref(item);
    const float restY = _restY[i], drop = rise;
    auto place = [ref, restY, drop](float t) {
      if (eng::GameObject* o = ref.Get()) {
        eng::Vec3 p = o->transform().localPosition();
        p.y = restY - drop * (1 - eng::EvaluateEase(eng::Ease::OutBack, t));
        o->transform().SetLocalPosition(p);
      }
    };
    place(0);
    eng::Tweens::Value(0, 1, riseTime, place).SetDelay(delay).SetEase(eng::Ease::Linear).SetTarget(this);
    delay += stagger;
  }
  eng::Ref<StaggeredEntrance> self(this);
  eng::Tweens::DelayedCall(delay + riseTime, [self] {
    if (StaggeredEntrance* s = self.Get()) s->_running = false;
  }).SetTarget(this);
}

void StaggeredEntrance::OnDisable() {
  if (_running) Settle();
}

void StaggeredEntrance::Settle() {
  eng::Tweens::Kill(this);
  for (size_t i = 0; i < items.size() && i < _restY.size(); ++i)
    if (eng::GameObject* o = items[i].Get()) {
      eng::Vec3 p = o->transform().localPosition();
      p.y = _restY[i];
      o->transform().SetLocalPosition(p);
    }
  _running = false;
}
