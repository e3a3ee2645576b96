// The shark spawner of MainGameManager.
//
// Rules:
//  - The spawn countdown and the one-second interval step run only in GameRunning frames
//    and keep their values across states; a run resets the interval, not the step.
//  - The interval is a triangle wave between minSpawnTime and maxSpawnTime in single
//    precision: the value that crosses a bound stays for that step, the next moves back.
//  - A lane holds one shark: busy from GetNewEnemyLane until the shark frees it.
//  - Two sharks in a row are never of the same kind when there are two kinds or more;
//    one kind repeats, none spawns nothing (logged once).
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gameplay/MainGameManager.h"
#include "game/gameplay/VornEnemyController.h"

namespace {

eng::Vec3 WorldOf(const eng::Ref<eng::GameObject>& point) {
  const eng::GameObject* obj = point.Get();
  return obj ? obj->transform().position() : eng::Vec3{};
}

}  // namespace

void MainGameManager::SpawnerStep(float dt) {
  _timeToSpawn -= dt;
  if (_timeToSpawn <= 0) {
    if (enemyesEnabled) StartNewEnemyVornMode();
    _timeToSpawn = _currentSpawnTime;  // the overshoot below zero is dropped
  }
  _timeToChangeCurrentSpawnTime -= dt;
  if (_timeToChangeCurrentSpawnTime <= 0) {
    UpdateSharkStartInterval();
    _timeToChangeCurrentSpawnTime = 1;
  }
#ifdef BRINEWICK_DEV_BUILD
  DebugDrawLanes();
#endif
}

void MainGameManager::ResetSpawnTime() {
  _currentSpawnTime = _timeToSpawn = maxSpawnTime;
  _speedIncDelta = (maxSpawnTime - minSpawnTime) / spawnTimeChangePhase;
}

void MainGameManager::UpdateSharkStartInterval() {
  _currentSpawnTime -= _speedIncDelta;
  if (_currentSpawnTime < minSpawnTime || _currentSpawnTime > maxSpawnTime) _speedIncDelta = -_speedIncDelta;
  eng::Trace::Emit("interval").Add("value", double(_currentSpawnTime), 2);
}

void MainGameManager::PrepareEvilLanesArray() {
  int lanes = numberOfLanes > 0 ? numberOfLanes : 0;
  _evilLaneGridSize = lanes > 0 ? (WorldOf(upRightSpawnPoint).y - WorldOf(downRightSpawnPoint).y) / float(lanes) : 0;
  _evilLanesBusyStatus.assign(size_t(lanes), false);
}

void MainGameManager::ClearEvilLanesArray() {
  if (numberOfLanes <= 0) return;
  _evilLanesBusyStatus.assign(_evilLanesBusyStatus.size(), false);
}

int MainGameManager::GetNewEnemyLane() {
  std::vector<int> free;
  for (size_t i = 0; i < _evilLanesBusyStatus.size(); ++i)
    if (!_evilLanesBusyStatus[i]) free.push_back(int(i));
  if (free.empty()) return -1;
  int lane = free[size_t(gameObject().engine().random().Range(0, int(free.size())))];
  _evilLanesBusyStatus[size_t(lane)] = true;
  return lane;
}

void MainGameManager::EnemyGone(int lane) {
  if (lane >= 0 && size_t(lane) < _evilLanesBusyStatus.size()) _evilLanesBusyStatus[size_t(lane)] = false;
}

bool MainGameManager::IsLaneBusy(int lane) const {
  return lane >= 0 && size_t(lane) < _evilLanesBusyStatus.size() && _evilLanesBusyStatus[size_t(lane)];
}

int MainGameManager::BusyLaneCount() const {
  int n = 0;
  for (bool busy : _evilLanesBusyStatus) n += busy;
  return n;
}

void MainGameManager::StartNewEnemyVornMode() {
  const int kinds = int(truckPrefabs.size());
  if (kinds < 2 && !_loggedFewKinds) {
    _loggedFewKinds = true;
    eng::Log::Warning(kinds == 0 ? "GM: no shark kinds; no shark will swim"
                                 : "GM: only one shark kind; it follows itself");
  }
  if (kinds == 0) return;  // before taking a lane nobody would free

  eng::Random& random = gameObject().engine().random();
  int lane = GetNewEnemyLane();
  int kind = random.Range(0, kinds);
  while (kinds >= 2 && kind == _prevSharkType) kind = random.Range(0, kinds);
  int side = random.Range(0, 2);
  float moveTime = random.Range(minSpeedTime, maxSpeedTime);
  if (lane == -1) return;

  float y = WorldOf(downRightSpawnPoint).y + _evilLaneGridSize * float(lane);
  _prevSharkType = kind;
  eng::GameObject* enemy = gameObject().engine().Instantiate(truckPrefabs[size_t(kind)]);
  auto* shark = enemy ? enemy->GetComponent<VornEnemyController>() : nullptr;
  if (!shark) {
    eng::Log::Warning("GM: shark kind " + std::to_string(kind) + " has no VornEnemyController; skipped");
    EnemyGone(lane);
    if (enemy) eng::Destroy(enemy);
    return;
  }
  SetEnemyScriptParametersVornMode(enemy, lane);

  float upLeftX = WorldOf(upLeftSpawnPoint).x;
  float upRightX = WorldOf(upRightSpawnPoint).x;
  float fromX = side == 1 ? upRightX : upLeftX;
  float width = upRightX - upLeftX;
  float toX = side == 1 ? fromX - (width + 1) : fromX + (width + 1);
  shark->MoveFromTo({fromX, y, 0}, {toX, y, 0}, moveTime, true);
  eng::Trace::Emit("spawn").Add("lane", lane).Add("kind", kind).Add("side", side).Add("move", double(moveTime), 2);
}

void MainGameManager::SetEnemyScriptParametersVornMode(eng::GameObject* enemy, int lane) {
  if (!enemy) return;
  if (auto* shark = enemy->GetComponent<VornEnemyController>()) {
    shark->gm = this;
    shark->lane = lane;
    shark->upLeftSpawnPoint = upLeftSpawnPoint;
    shark->downLeftSpawnPoint = downLeftSpawnPoint;
    shark->upRightSpawnPoint = upRightSpawnPoint;
    shark->downRightSpawnPoint = downRightSpawnPoint;
  }
  // Lower lanes are drawn in front of higher ones.
  if (auto* sprite = enemy->GetComponent<eng::SpriteRenderer>()) sprite->sortingOrder = numberOfLanes - lane + 1;
}

void MainGameManager::DebugDrawLanes() {
  eng::Vec3 dl = WorldOf(downLeftSpawnPoint);
  eng::Vec3 dr = WorldOf(downRightSpawnPoint);
  _debugLaneLines.resize(size_t(numberOfLanes > 0 ? numberOfLanes : 0));
  for (size_t i = 0; i < _debugLaneLines.size(); ++i) {
    float offset = _evilLaneGridSize * float(i);
    _debugLaneLines[i] = {{dl.x, dl.y + offset, 0}, {dr.x, dr.y + offset, 0}};
  }
}
