#pragma once
// A particle effect: emits while playing. Headless it keeps its state and a count of
// live particles; the window draws them from the same data.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class ParticleSystem : public Component {
 public:
  std::string sprite = "bubble";
  float rate = 12;         // particles per second while playing
  float lifetime = 0.8f;   // seconds
  Vec2 velocity{0, 1};     // world units per second
  float spread = 0.3f;     // random sideways speed
  static constexpr float kDefaultStartSize = 0.15f;
  float startSize = kDefaultStartSize;
  Color color = Color::White();
  bool playOnAwake = false;
  bool loop = true;
  float duration = 1;      // a one-shot effect emits this long

  void Play();
  void Stop();  // stops emitting; live particles fade out
  bool isPlaying() const { return playing_; }

  struct Particle {
    Vec3 position;
    Vec2 velocity;
    float age;
  };
  const std::vector<Particle>& particles() const { return particles_; }

  void Awake() override;
  void Update() override;

 private:
  bool playing_ = false;
  float emitDebt_ = 0;
  float playedFor_ = 0;
  std::vector<Particle> particles_;
};

}  // namespace eng
