#pragma once
// Runs the game field: the run's state machine, taps into turns, the shark spawner, the
// score from collected coins, and the after-death sequence that hands over to the
// front-end's end-of-run screen. One per game scene.
// Implementation: MainGameManager.cpp (lifecycle and the run), MainGameManagerDeath.cpp
// (the after-death sequence), MainGameManagerSpawner.cpp (the sharks).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "game/gameplay/Constants.h"

class BGController;
class CharController;
class CoinController;
class GatesController;
class ScoreController;
class SoundManager;
class StartUIController;
class StatePersister;

class MainGameManager : public eng::Component {
 public:
  // ---- scene references (none owned)
  eng::Ref<CoinController> coinUpController;
  eng::Ref<CoinController> coinDownController;
  eng::Ref<CharController> _charController;
  eng::Ref<StartUIController> _uiController;
  // The run's score display: its object is shown while a run is on.
  eng::Ref<ScoreController> _scoreText;
  eng::Ref<BGController> _bgController;
  eng::Ref<GatesController> gatesUp;
  eng::Ref<GatesController> gatesDown;
  eng::Template bangPrefab;
  float bangShowTime = 0.76f;
  float timeToFallDown = 0.5f;

  // Score of the current run, or of the last one once it has ended.
  int currentScore = 0;

  // ---- spawner tuning
  bool enemyesEnabled = true;
  float minSpawnTime = 0.4f;
  float maxSpawnTime = 1.0f;
  float minSpeedTime = 1.0f;
  float maxSpeedTime = 5.0f;
  float spawnTimeChangePhase = 10;
  int numberOfLanes = Constants::kNumberOfLanesInSegment;
  std::vector<eng::Template> truckPrefabs;
  // Corners of the swim area, read in world coordinates.
  eng::Ref<eng::GameObject> upLeftSpawnPoint;
  eng::Ref<eng::GameObject> downLeftSpawnPoint;
  eng::Ref<eng::GameObject> upRightSpawnPoint;
  eng::Ref<eng::GameObject> downRightSpawnPoint;

  // ---- the run
  void StartVornMode();
  void Touched();
  void CoinCatchedNotif(CoinController* cc, const std::string& playerTag);
  void Die();
  eng::Routine AfterDieActions();
  void ContinueEndGame();
  void StopMusicOnAds();
  void StartMusicOnAds();
  void ShowGates();
  void HideGates();
  void HideCoins();
  void FallAllEvils();
  void ShowBang(eng::Vec3 pos);
  void UpdateCharAtStart();
  void UpdateScoreOnGameField();
  void OnLinkSelection(const std::string& linkId, const std::string& linkText, int linkIndex);
  void IncreaseNumberOfVideosToday();

  // ---- the spawner (MainGameManagerSpawner.cpp)
  void ResetSpawnTime();
  void PrepareEvilLanesArray();
  void ClearEvilLanesArray();
  int GetNewEnemyLane();
  void EnemyGone(int lane);
  void StartNewEnemyVornMode();
  void SetEnemyScriptParametersVornMode(eng::GameObject* enemy, int lane);
  void UpdateSharkStartInterval();
  void DebugDrawLanes();

  // Read-only views of the spawner's state.
  float currentSpawnTime() const { return _currentSpawnTime; }
  float timeToSpawn() const { return _timeToSpawn; }
  float speedIncDelta() const { return _speedIncDelta; }
  float evilLaneGridSize() const { return _evilLaneGridSize; }
  int prevSharkType() const { return _prevSharkType; }
  // What the spawner carries from one run into the next, which a replay restores.
  float timeToChangeSpawnTime() const { return _timeToChangeCurrentSpawnTime; }
  void RestoreSpawnerCarry(float timeToChange, int prevSharkType) {
    _timeToChangeCurrentSpawnTime = timeToChange;
    _prevSharkType = prevSharkType;
  }
  bool IsLaneBusy(int lane) const;
  int BusyLaneCount() const;
  // Each lane's lower edge, as DebugDrawLanes last computed it (development builds).
  const std::vector<std::pair<eng::Vec3, eng::Vec3>>& debugLaneLines() const { return _debugLaneLines; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  // The after-death routine's name: a run may not start while it runs.
  static constexpr const char* kAfterDeathRoutine = "AfterDieActions";

  eng::Routine SceneStartActions();
  eng::Routine RunUpAfterDelay();
  void SpawnerStep(float dt);
  void SetGameState(Constants::GameState state);
  SoundManager* soundManager() const;
  eng::Camera* mainCamera();

  eng::Ref<StatePersister> _sp;
  eng::Ref<eng::Camera> _mainCamera;
  int64_t _runStartFrame = -1;

  float _currentSpawnTime = 1;
  float _timeToSpawn = 1;
  float _speedIncDelta = 0;
  float _timeToChangeCurrentSpawnTime = 1;
  std::vector<bool> _evilLanesBusyStatus;
  float _evilLaneGridSize = 0;
  int _prevSharkType = -1;
  bool _loggedFewKinds = false;
  std::vector<std::pair<eng::Vec3, eng::Vec3>> _debugLaneLines;
};
