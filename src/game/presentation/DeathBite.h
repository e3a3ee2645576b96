#pragma once
// What a death looks like where the character was bitten (the game manager's bang): the
// shark's jaws snap shut over it with a flash, it struggles between the teeth, jolts up
// spinning and drops into the splash, and the jaws swim off the way the shark went.
//
// Rules:
// - Presentation only: it reads the biting shark's heading when it is made and the
//   character's look at its first step (its copy is made then, of art the field shows
//   already), and changes nothing of the run; it lasts about as long as the game
//   manager's bangShowTime and the sharks' fall, and removes itself.
// - Driven by its own clock from deltaTime, so it is the same headless and in a window.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class ParticleSystem;
class SpriteRenderer;
}  // namespace eng

class DeathBite : public eng::Component {
 public:
  // ---- scene configuration
  eng::Ref<eng::SpriteRenderer> _jawUp, _jawDown, _flash, _splash;
  int _victimOrder = 41;  // the character's copy: over the splash, under the jaws
  eng::Ref<eng::ParticleSystem> _drops;
  float _snapTime = 0.09f;    // the jaws shut
  float _holdTime = 0.14f;    // the character struggles between the teeth
  float _jolt = 0.32f;        // up, spinning, and down into the water
  float _splashTime = 0.6f;   // the splash bursts and fades
  float _jawGap = 0.62f;      // world units each jaw starts from the bite
  float _jawBite = 0.2f;      // where each jaw stops: its teeth over the character

  float elapsed() const { return _t; }
  float splashAt() const { return _snapTime + _holdTime + _jolt * 0.7f; }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Pose(float t);

  eng::Ref<eng::SpriteRenderer> _victim;
  bool _splashed = false;
  float _t = 0;
  float _heading = 1;  // the shark's swimming direction along x: where the jaws go
};
