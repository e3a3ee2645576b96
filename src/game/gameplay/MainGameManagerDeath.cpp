// The after-death sequence: the bang and the shake, the sharks falling, clearing the field,
// the chest offer and the hand-over to the end-of-run screen. One routine, so a run waits for it.
#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/BGController.h"
#include "game/gameplay/CharController.h"
#include "game/gameplay/MainGameManager.h"
#include "game/gameplay/ScoreController.h"
#include "game/gameplay/ShakeCamera.h"
#include "game/gameplay/VornEnemyController.h"
#include "game/menus/StartUIController.h"
#include "game/presentation/SoundManager.h"
#include "game/replay/RunRecorder.h"
#include "game/state/StatePersister.h"

using GameState = Constants::GameState;

namespace {

constexpr const char* kDeathTurnShake = "DeathTurnShake";

}  // namespace

void MainGameManager::Die() {
  StatePersister* sp = _sp.Get();
  if (!sp || sp->gameState == GameState::GameDead) return;
  SetGameState(GameState::GameDead);
  eng::Trace::Emit("death").Add("score", currentScore);
  // Now, not at the end-of-run screen: a quit during the sequence or the chest keeps it.
  sp->RecordBestScore(currentScore);
  gameObject().engine().System<replay::RunRecorder>().RunEnded(currentScore);
  StartRoutine(AfterDieActions(), kAfterDeathRoutine);
  if (eng::Camera* cam = mainCamera()) {
    // Under the camera shaker's name, so a shake asked for later ends this one where it
    // started instead of piling up.
    const std::string shakeId(ShakeCamera::kShakeId);
    eng::Tweens::Kill(shakeId, true);
    eng::Tweens::ShakePosition(cam->transform(), timeToFallDown, 1.0f, 25, 90, true).SetId(shakeId);
    eng::Tweens::Kill(kDeathTurnShake, true);
    eng::Tweens::ShakeRotation(cam->transform(), timeToFallDown, 1.0f, 25, 10, true).SetId(kDeathTurnShake);
  }
}

void MainGameManager::ShowBang(eng::Vec3 pos) {
  if (SoundManager* sm = soundManager()) sm->PlaySkevSound();
  if (bangPrefab) gameObject().engine().Instantiate(bangPrefab, pos);
}

void MainGameManager::FallAllEvils() {
  int count = 0;
  for (eng::GameObject* shark : gameObject().engine().FindGameObjectsWithTag(Constants::kSharkTag))
    if (auto* enemy = shark->GetComponent<VornEnemyController>()) {
      enemy->FallDown();
      ++count;
    }
  eng::Trace::Emit("sharks-fall").Add("count", count);
}

eng::Routine MainGameManager::AfterDieActions() {
  eng::Engine& engine = gameObject().engine();
  CharController* ch = _charController.Get();
  ShowBang(ch ? ch->transform().position() : transform().position());
  StartUIController* ui = _uiController.Get();
  StatePersister* sp = _sp.Get();
  if (ui && ui->tapticSupported && sp && sp->TapticEnabled()) engine.haptics().Pulse(eng::HapticKind::Warning);
  if (ch) ch->DieAndHideChar();

  co_await eng::seconds(bangShowTime);
  FallAllEvils();

  co_await eng::seconds(timeToFallDown);
  if (ScoreController* score = _scoreText.Get()) score->gameObject().SetActive(false);
  HideGates();
  HideCoins();
  ClearEvilLanesArray();
  BGController* bg = _bgController.Get();
  int colorIndex = bg ? bg->ChangeColor(false) : 0;

  sp = _sp.Get();
  ui = _uiController.Get();
  long every = sp ? std::labs(long(sp->SessionToShowEndGameChest())) : 0;
  // Without a front-end nobody would reopen the gate, so the chest is not offered.
  if (sp && ui && every != 0 && sp->sessionInDay % every == 0) {
    sp->canContinueShowEndGameScreen = false;
    ui->ShowChestAfterGame();
    co_await eng::until([this] {
      StatePersister* p = _sp.Get();
      return !p || p->canContinueShowEndGameScreen;
    });
  }
  if (StartUIController* front = _uiController.Get()) {
    front->ShowEndGameNode(colorIndex, false);
    front->ShowUI();
  }
}
