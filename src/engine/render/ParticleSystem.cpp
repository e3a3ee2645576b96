#include "engine/render/ParticleSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace eng {

void ParticleSystem::Awake() {
  particles_.reserve(size_t(rate * lifetime) + 8);
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  playing_ = true;
  playedFor_ = 0;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Update() {
  Engine& e = gameObject().engine();
  float dt = e.time().deltaTime;
  for (Particle& p : particles_) {
    p.age += dt;
    p.position += Vec3(p.velocity * dt);
  }
  std::erase_if(particles_, [&](const Particle& p) { return p.age >= lifetime; });
  if (!playing_) return;
  playedFor_ += dt;
  if (!loop && playedFor_ >= duration) playing_ = false;
  emitDebt_ += rate * dt;
  Vec3 origin = transform().position();
  // Cosmetic spread from a hash of the count, not the engine generator: particles never
  // shift the game's random numbers.
  while (emitDebt_ >= 1) {
    emitDebt_ -= 1;
    float side = float((particles_.size() * 2654435761u) % 1000) / 1000.0f - 0.5f;
    particles_.push_back({origin, {velocity.x + side * spread, velocity.y}, 0});
  }
}

}  // namespace eng
