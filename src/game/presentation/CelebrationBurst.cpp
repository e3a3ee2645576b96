/*
 * Each Play spawns one ring of particles and hands every one to tweens that fly, shrink and fade
 * it; a delayed call then destroys it, so rings may overlap.
 */
#include "game/presentation/CelebrationBurst.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SteadyMath.h"
#include "engine/core/Trace.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiImage.h"

void CelebrationBurst::Play() {
  if (!_particle) return;
  eng::Engine& engine = gameObject().engine();
  ++_played;
  eng::Trace::Emit("burst").Add("name", gameObject().name());
  for (int i = 0; i < count; ++i) {
    eng::GameObject* p = engine.Instantiate(_particle, {}, &transform());
    if (!p) return;
    eng::Transform& t = p->transform();
    t.SetLocalPosition({0, 0, 0});
    // The jitter is a share of the slot: with 16 particles a slot is 22.5 degrees and the shift at
    // most 6.75 either way, so neighbours stay at least 9 degrees apart.
    const float angle = 6.2831853f * (float(i) + _random.Range(-0.3f, 0.3f)) / float(count);
    const float reach = distance * _random.Range(0.6f, 1.05f);
    t.SetLocalScale(eng::Vec3::One() * _random.Range(0.7f, 1.2f));
    auto* image = p->GetComponent<eng::UiImage>();
    if (image && !_sprites.empty()) image->sprite = _sprites[size_t(i) % _sprites.size()];
    eng::Tweens::MoveLocal(t, {eng::SteadyCos(angle) * reach, eng::SteadySin(angle) * reach, 0}, flightTime)
        .SetEase(eng::Ease::OutCubic);
    eng::Tweens::Scale(t, 0.3f, flightTime).SetEase(eng::Ease::InQuad);
    if (image) eng::Tweens::Fade(image, 0.0f, flightTime * 0.5f).SetDelay(flightTime * 0.5f);
    // The callback holds a Ref and checks it, so a particle already gone by then is skipped.
    eng::Ref<eng::GameObject> ref(p);
    eng::Tweens::DelayedCall(flightTime, [ref] {
      if (eng::GameObject* o = ref.Get()) eng::Destroy(o);
    }).SetTarget(p);
  }
}
