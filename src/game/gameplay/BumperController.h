#pragma once
// Two splash effects at the pool's sides, played on request from scene events.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"

class BumperController : public eng::Component {
 public:
  eng::Ref<eng::ParticleSystem> _bounceLeft;
  eng::Ref<eng::ParticleSystem> _bounceRight;

  void PlayLeftBounce();
  void PlayRightBounce();

  void Awake() override;
};
