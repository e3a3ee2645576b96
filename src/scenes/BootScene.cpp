/*
 * Assembles the start-up scene and registers the builders for the boot and game scenes. The boot
 * builder creates the service objects, fills in their data, adds the platform screens and finally
 * a loader pointed at the game scene.
 */
#include "engine/core/Engine.h"
#include "game/gameplay/NextSceneLoader.h"
#include "game/presentation/AdsManager.h"
#include "game/presentation/SoundManager.h"
#include "game/state/GameCenterManager.h"
#include "game/state/Roster.h"
#include "game/state/StatePersister.h"
#include "scenes/Scenes.h"

namespace scenes {

// The components that live for the whole application; they survive into the game scene.
void BuildBootScene(eng::Scene& scene) {
  eng::GameObject* lb = scene.CreateObject("GameCenterManager");
  auto* gcm = lb->AddComponent<GameCenterManager>();
  // The first string of each row must match the ids StatePersister passes to ReportScore.
  gcm->_leaderboards = {
      {"SCORE_LEADERBOARD", "bw.best.score", GPGSIds::leaderboard_best_score},
      {"COINS_LEADERBOARD", "bw.best.coins", "bw_best_coins"},
  };
  scene.engine().DontDestroyOnLoad(lb);

  eng::GameObject* sp = scene.CreateObject("StatePersister");
  auto* state = sp->AddComponent<StatePersister>();
  // Filled in while the scene is built because the launch sequence runs on the first frame, and an
  // empty roster would make IsRosterIndex reject every index.
  state->chars = roster::DefaultRoster();
  state->waterColors = roster::DefaultWaterColors();
  state->waveColors = roster::DefaultWaveColors();

  eng::GameObject* ads = scene.CreateObject("AdsManager");
  ads->AddComponent<ZT::AdsManager>();

  eng::GameObject* sound = scene.CreateObject("SoundManager");
  sound->AddComponent<SoundManager>();

  BuildPlatformScreens(scene);

  // This name must be one that RegisterScenes registers.
  scene.CreateObject("NextSceneLoader")->AddComponent<NextSceneLoader>()->sceneToLoad = kGameScene;
}

void RegisterScenes(eng::Engine& engine) {
  engine.scenes().Register(kBootScene, BuildBootScene);
  engine.scenes().Register(kGameScene, BuildGameScene);
}

}  // namespace scenes
