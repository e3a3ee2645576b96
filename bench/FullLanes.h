#pragma once
// A measuring session: play starts by itself, the spawner keeps a shark in every lane,
// and a bite ends nothing, so a run of any length draws the pool at its busiest. The
// sharks still swim, collide and are drawn as in a real run; only the bite goes unheard.
// Used by the whole-process benchmark, in-process and as its own game (full_lanes_game).
#include "engine/core/Ref.h"

namespace eng {
class Engine;
}
class MainGameManager;

namespace brinewick {

class FullLanes {
 public:
  explicit FullLanes(eng::Engine& engine) : engine_(engine) {}
  // Before every frame.
  void BeforeFrame();

 private:
  void Tune(MainGameManager& gm);
  void PressPlay();

  eng::Engine& engine_;
  eng::Ref<MainGameManager> gm_;
  int framesSincePress_ = 1000;
};

}  // namespace brinewick
