#include "game/presentation/DeathBite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SteadyMath.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Easing.h"
#include "game/gameplay/CharController.h"
#include "game/gameplay/Constants.h"
#include "game/gameplay/VornEnemyController.h"

namespace {

constexpr float kPi = 3.14159265f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

void Show(eng::SpriteRenderer* s, eng::Vec3 at, eng::Vec3 scale, float degrees, float alpha) {
  if (!s) return;
  eng::Transform& t = s->transform();
  t.SetLocalPosition(at);
  t.SetLocalScale(scale);
  t.SetLocalEulerAngles({0, 0, degrees});
  eng::Color c = s->color();
  c.a = Clamp01(alpha);
  s->SetColor(c);
  s->SetEnabled(c.a > 0);
}

}  // namespace

void DeathBite::Awake() {
  eng::Engine& engine = gameObject().engine();
  const eng::Vec3 here = transform().position();
  // The nearest shark bit; the jaws go on the way it swims.
  float nearest = -1;
  for (eng::GameObject* shark : engine.FindGameObjectsWithTag(Constants::kSharkTag))
    if (auto* enemy = shark->GetComponent<VornEnemyController>()) {
      const eng::Vec3 d = shark->transform().position() - here;
      const float dist = d.x * d.x + d.y * d.y;
      if (nearest >= 0 && dist >= nearest) continue;
      nearest = dist;
      _heading = enemy->toPoint.x >= enemy->fromPoint.x ? 1.0f : -1.0f;
    }
  Pose(0);
}

void DeathBite::Start() {
  // The character as it was bitten: its sprite of the moment, before it is set idle.
  CharController* ch = gameObject().engine().FindObjectOfType<CharController>();
  eng::SpriteRenderer* from = ch ? ch->_spr.Get() : nullptr;
  if (!from || from->sprite.empty()) return;
  eng::GameObject* copy = gameObject().engine().CreateObject("BittenCharacter", &transform());
  auto* victim = copy->AddComponent<eng::SpriteRenderer>();
  victim->sprite = from->sprite;
  victim->size = from->size;
  victim->flipX = from->flipX;
  victim->flipY = from->flipY;
  victim->sortingOrder = _victimOrder;
  _victim = victim;
  Pose(_t);
}

void DeathBite::Update() {
  _t += gameObject().engine().time().deltaTime;
  Pose(_t);
  if (_t >= splashAt() + _splashTime) gameObject().engine().Destroy(&gameObject());
}

void DeathBite::Pose(float t) {
  const eng::Vec3 one = eng::Vec3::One();
  const float shut = _snapTime, free = _snapTime + _holdTime;
  // The jaws: in fast, a shudder while they hold, then away with the shark.
  const float in = eng::EvaluateEase(eng::Ease::InQuad, Clamp01(t / shut));
  const float away = eng::EvaluateEase(eng::Ease::InCubic, Clamp01((t - free) / 0.28f));
  const float shudder = t > shut && t < free ? 0.035f * eng::SteadySin(t * 90.0f) : 0.0f;
  const float gap = _jawBite + _jawGap * (1 - in);
  const float x = shudder + _heading * 3.5f * away;
  Show(_jawUp.Get(), {x, gap, 0}, one, 0, 1 - away);
  Show(_jawDown.Get(), {x, -gap, 0}, one, 0, 1 - away);

  // The flash where the teeth meet.
  const float f = Clamp01((t - shut) / 0.2f);
  Show(_flash.Get(), {0, 0, 0}, one * (0.5f + 0.9f * f), 0, t >= shut ? 1 - f : 0);

  // The character: squashed by the bite, struggling, then jolted up in a spin and down
  // into the water, shrinking as it goes under.
  const float q = Clamp01((t - free) / _jolt);
  const float bite = t >= shut && t < free ? 1.0f : 0.0f;
  const eng::Vec3 squash{1 + 0.25f * bite, 1 - 0.3f * bite, 1};
  const float wriggle = bite * 14.0f * eng::SteadySin(t * 60.0f);
  const float rise = 1.1f * eng::SteadySin(kPi * std::min(1.0f, q * 1.25f)) - 0.5f * q * q;
  const float under = Clamp01((t - splashAt()) / 0.12f);
  Show(_victim.Get(), {0, rise, 0}, squash * (1 - 0.45f * q), wriggle - _heading * 540.0f * q, 1 - under);

  // The splash, once the character is back at the water.
  const float s = Clamp01((t - splashAt()) / _splashTime);
  Show(_splash.Get(), {0, 0, 0}, one * (0.4f + 1.2f * s), 0, t >= splashAt() ? 1 - s : 0);
  if (eng::ParticleSystem* drops = _drops.Get(); drops && t >= splashAt() && !_splashed) {
    _splashed = true;
    drops->Play();
  }
}
