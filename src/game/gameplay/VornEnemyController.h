#pragma once
// One shark: swims across its lane at a constant speed, frees the lane and removes
// itself once it has left the pool, and sinks when the run ends. Its sprite faces left;
// one that swims to the right is mirrored.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"

class MainGameManager;

class VornEnemyController : public eng::Component {
 public:
  static constexpr std::string_view kMoveActionName = "MoveTruck";

  eng::Vec3 fromPoint;
  eng::Vec3 toPoint;
  int lane = -1;
  eng::Ref<eng::GameObject> upLeftSpawnPoint;
  eng::Ref<eng::GameObject> downLeftSpawnPoint;
  eng::Ref<eng::GameObject> upRightSpawnPoint;
  eng::Ref<eng::GameObject> downRightSpawnPoint;
  eng::Ref<MainGameManager> gm;
  // How long a detached "BigSmokeParticle" lives on after its shark.
  float smokeLifetime = 2;

  void MoveFromTo(eng::Vec3 from, eng::Vec3 to, float moveTime, bool checkRotation);
  void FallDown();
  void KillAfterFall();
  void NotifyEnemyGone();

  bool leaving() const { return _leaving; }
  bool mirrored() const { return _mirrored; }

  void Awake() override;
  void Update() override;

 private:
  bool OutOfPool() const;
  void Mirror();

  bool _leaving = false;
  bool _mirrored = false;
  bool _laneFreed = false;
  eng::TweenHandle _move;
};
