#include "FullLanes.h"

#include "session/UiPress.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/gameplay/CharController.h"
#include "game/gameplay/MainGameManager.h"
#include "game/gameplay/Toolbox.h"
#include "game/state/StatePersister.h"

namespace brinewick {
namespace {

// Faster than any shark leaves its lane: a freed lane is taken again within a few frames.
constexpr float kSpawnSeconds = 0.05f;
constexpr int kFramesBetweenPresses = 30;

}  // namespace

void FullLanes::BeforeFrame() {
  if (!gm_) {
    // Until the game scene is up; then once per scene.
    if (MainGameManager* gm = engine_.FindObjectOfType<MainGameManager>()) {
      gm_ = gm;
      Tune(*gm);
    }
    return;
  }
  PressPlay();
}

void FullLanes::Tune(MainGameManager& gm) {
  gm.minSpawnTime = gm.maxSpawnTime = kSpawnSeconds;  // read again when a run starts
  // Nobody hears a bite: no death, and no death flash over the pool.
  if (CharController* ch = gm._charController.Get()) ch->OnCharDead.Clear();
  eng::Log::Info("FullLanes: every lane keeps a shark; bites end nothing");
}

void FullLanes::PressPlay() {
  Toolbox* tb = Toolbox::Instance();
  StatePersister* sp = tb ? tb->statePersister.Get() : nullptr;
  if (!sp || sp->gameState == Constants::GameState::GameRunning) return;
  if (++framesSincePress_ < kFramesBetweenPresses || !CheckPress(engine_, "PlayButton").ok()) return;
  framesSincePress_ = 0;
  Press(engine_, "PlayButton");
}

}  // namespace brinewick
