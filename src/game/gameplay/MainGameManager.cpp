/*
 * Drives a run from its start to the character's death. StartVornMode resets the score, gates,
 * coins and character and sets GameRunning; Update then passes taps to the character and advances
 * the spawner. Coins report to CoinCatchedNotif, which scores them and shows the opposite coin,
 * and the character's OnCharDead leads to Die. The game state is kept in the StatePersister, where
 * the character and its pursuer read it too, so nearly every step here needs that object.
 */
#include "game/gameplay/MainGameManager.h"

#include <string>

#include "engine/core/Saturating.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "game/gameplay/BGController.h"
#include "game/gameplay/CharController.h"
#include "game/gameplay/CoinController.h"
#include "game/gameplay/GatesController.h"
#include "game/gameplay/ScoreController.h"
#include "game/gameplay/Toolbox.h"
#include "game/menus/StartUIController.h"
#include "game/presentation/AdsManager.h"
#include "game/presentation/SoundManager.h"
#include "game/replay/RunRecorder.h"
#include "game/state/StatePersister.h"
#include "replay/Daily.h"
#include "services/Browser.h"

using GameState = Constants::GameState;
using CharAction = Constants::CharAction;

namespace {

const char* StateName(GameState s) {
  switch (s) {
    case GameState::GameRunning: return "GameRunning";
    case GameState::GameStartScreen: return "GameStartScreen";
    case GameState::GameDead: return "GameDead";
    case GameState::GamePaused: return "GamePaused";
  }
  return "?";
}

}  // namespace

// ---- lifecycle -------------------------------------------------------------------

void MainGameManager::Awake() {
  if (Toolbox* tb = Toolbox::Instance()) _sp = tb->statePersister;
  _mainCamera = eng::Camera::main();
  RegisterOperation("StartVornMode", [this] { StartVornMode(); });
  RegisterOperation("IncreaseNumberOfVideosToday", [this] { IncreaseNumberOfVideosToday(); });
}

void MainGameManager::OnEnable() {
  // Each handler is added with this object as owner, the key by which OnDisable removes it; a
  // handler left behind would call into a disabled or destroyed manager.
  for (CoinController* coin : {coinUpController.Get(), coinDownController.Get()})
    if (coin) coin->OnCoinCatched.Add([this](CoinController* cc, std::string tag) { CoinCatchedNotif(cc, tag); }, this);
  if (CharController* ch = _charController.Get()) ch->OnCharDead.Add([this] { Die(); }, this);
  ZT::AdsManager::OnFullscreenStarted().Add([this] { StopMusicOnAds(); }, this);
  ZT::AdsManager::OnFullscreenFinished().Add([this] { StartMusicOnAds(); }, this);
  // A second handler on the same event: the end of a full-screen ad restarts the music and also
  // sets the flag canContinueShowEndGameScreen.
  ZT::AdsManager::OnFullscreenFinished().Add([this] { ContinueEndGame(); }, this);
}

void MainGameManager::OnDisable() {
  for (CoinController* coin : {coinUpController.Get(), coinDownController.Get()})
    if (coin) coin->OnCoinCatched.RemoveOwner(this);
  if (CharController* ch = _charController.Get()) ch->OnCharDead.RemoveOwner(this);
  ZT::AdsManager::OnFullscreenStarted().RemoveOwner(this);
  ZT::AdsManager::OnFullscreenFinished().RemoveOwner(this);
}

void MainGameManager::Start() { StartRoutine(SceneStartActions(), "SceneStart"); }

eng::Routine MainGameManager::SceneStartActions() {
  SetGameState(GameState::GameStartScreen);
  if (BGController* bg = _bgController.Get()) bg->ChangeColor(false);
  ResetSpawnTime();
  PrepareEvilLanesArray();
  co_await eng::seconds(0.5);
}

void MainGameManager::Update() {
  StatePersister* sp = _sp.Get();
  if (!sp) return;
  GameState state = sp->gameState;
  eng::Engine& engine = gameObject().engine();
  // The tap that pressed play is not also the run's first turn.
  bool tapped = engine.input().GetMouseButtonDown(0) && engine.time().frameCount != _runStartFrame;
  if (state == GameState::GameRunning) {
    if (tapped) {
      eng::Trace::Emit("tap");
      engine.System<replay::RunRecorder>().Tapped();
      Touched();
    }
    SpawnerStep(engine.time().deltaTime);
  } else if (state == GameState::GamePaused) {
    // A tap while paused still turns the character, since ChangeDirection accepts both states, but
    // the spawner's time stands still and the character does not move.
    if (tapped) {
      eng::Trace::Emit("tap");
      engine.System<replay::RunRecorder>().Tapped();
      Touched();
    }
  }
}

void MainGameManager::OnApplicationPause(bool paused) {
  gameObject().engine().System<replay::RunRecorder>().Paused(paused);
}

void MainGameManager::SetGameState(GameState state) {
  if (StatePersister* sp = _sp.Get()) sp->gameState = state;
  eng::Trace::Emit("state").Add("value", StateName(state));
}

SoundManager* MainGameManager::soundManager() const {
  Toolbox* tb = Toolbox::Instance();
  return tb ? tb->soundManager.Get() : nullptr;
}

eng::Camera* MainGameManager::mainCamera() {
  // Looked up again when the reference is empty, for instance because the camera did not exist yet
  // in Awake or has since been destroyed.
  if (!_mainCamera) _mainCamera = eng::Camera::main();
  return _mainCamera.Get();
}

// ---- the run ---------------------------------------------------------------------

void MainGameManager::StartVornMode() {
  StatePersister* sp = _sp.Get();
  if (!sp) return;
  // A request during a running or paused game is ignored, so a repeated call cannot count a second
  // game or reset the score midway.
  if (sp->gameState != GameState::GameStartScreen && sp->gameState != GameState::GameDead) return;
  if (IsRoutineRunning(kAfterDeathRoutine)) {
    // The old run's sequence would hide this run's gates and coins and skip its best score.
    eng::Log::Warning("GM: a run cannot start before the last one has ended");
    return;
  }
  // First, before the run reads anything: a replay's run starts from the recorded state.
  gameObject().engine().System<replay::RunRecorder>().RunStarting(*this);
  sp->runNewBest = false;
  // Counted and saved at the start, so a run that is abandoned still counts. The saturating add
  // holds at the largest int instead of overflowing.
  sp->SetGamesPlayed(eng::SaturatingAdd(sp->GamesPlayed(), 1));
  sp->SaveSettings();
  ResetSpawnTime();
  sp->sessionInDay = eng::SaturatingAdd(sp->sessionInDay, 1);
  if (ScoreController* score = _scoreText.Get()) score->gameObject().SetActive(true);
  ShowGates();
  CoinController* up = coinUpController.Get();
  CoinController* down = coinDownController.Get();
  for (CoinController* coin : {up, down})
    if (coin) coin->gameObject().SetActive(true);
  bool doubleCoins = sp->DoubleCoinsEnabled();
  // Both coins get the flag now, because CoinCatchedNotif later shows them without setting it
  // again.
  for (CoinController* coin : {up, down})
    if (coin) coin->doubleCoin = doubleCoins;
  if (up) up->Show();  // the lower coin waits until the upper one is collected
  SetGameState(GameState::GameRunning);
  // Lets Update ignore a tap that is still reported as pressed in this same frame.
  _runStartFrame = gameObject().engine().time().frameCount;
  currentScore = 0;
  UpdateScoreOnGameField();
  UpdateCharAtStart();
  if (CharController* ch = _charController.Get()) ch->gameObject().SetActive(true);
  // Emitted after UpdateCharAtStart, so the trace names the character really played, including one
  // drawn at random.
  eng::Trace::Emit("run-start").Add("n", sp->sessionInDay).Add("char", sp->currentCharType);
  // A delayed start left over from an earlier run is dropped, so only one can be pending.
  StopRoutine("RunUp");
  StartRoutine(RunUpAfterDelay(), "RunUp");
}

eng::Routine MainGameManager::RunUpAfterDelay() {
  co_await eng::realtime(0.1);
  StatePersister* sp = _sp.Get();
  CharController* ch = _charController.Get();
  // Checked again after the wait, as the run may have been paused or ended meanwhile.
  // ShowCharAtStart left the character in Idle; this switches its animation and bubble trail on.
  if (ch && sp && sp->gameState == GameState::GameRunning) ch->SwitchToCharAction(CharAction::RunUp);
}

void MainGameManager::UpdateCharAtStart() {
  StatePersister* sp = _sp.Get();
  if (!sp) return;
  sp->currentCharType = sp->CurrentCharIndex();
  if (!sp->IsRosterIndex(sp->currentCharType)) {
    eng::Log::Warning("GM: no character at index " + std::to_string(sp->currentCharType) + "; playing the first one");
    sp->currentCharType = 0;
  }
  // The index is tested a second time because the fallback 0 is itself out of range when the
  // roster is empty.
  if (sp->IsRosterIndex(sp->currentCharType) &&
      sp->chars[size_t(sp->currentCharType)].ability == StatePersister::CharAbility::RandomChar) {
    // A daily run's sharks come from the day's generator alone, the same for every player:
    // the surprise character is drawn from a generator of its own (the day and the run's number).
    const replay::Replay* run = gameObject().engine().System<replay::RunRecorder>().current();
    if (run && !run->day.empty()) {
      // The two halves of daySeed are folded into 32 bits and mixed with the game count. For a
      // daySeed of 0x500000003 the fold gives 3 ^ 5 = 6; with gamesPlayed at 2 the product wraps
      // to 1013904226, and the seed is 1013904228. The multiplier is odd, so different 32-bit
      // counts give different seeds on the same day. The same day and count repeat the same draw.
      eng::Random own(uint32_t(run->daySeed ^ (run->daySeed >> 32)) ^ (uint32_t(run->game.gamesPlayed) * 2654435761u));
      sp->currentCharType = sp->GetRandomCharNumber(own);
    } else {
      sp->currentCharType = sp->GetRandomCharNumber();
    }
  }
  if (CharController* ch = _charController.Get()) {
    ch->SwitchToCharType(sp->currentCharType);
    ch->ShowCharAtStart();
  }
}

void MainGameManager::Touched() {
  // Has no state check of its own: Update calls it only while the game is running or paused.
  if (CharController* ch = _charController.Get()) ch->ChangeDirection("tap");
}

void MainGameManager::UpdateScoreOnGameField() {
  // A rise pulses; the drop to 0 at a run's start just shows.
  if (ScoreController* score = _scoreText.Get()) score->SetScore(currentScore);
}

void MainGameManager::CoinCatchedNotif(CoinController* cc, const std::string& /*playerTag*/) {
  StatePersister* sp = _sp.Get();
  if (!sp || !cc) return;
  const char* gate = "?";
  // Catching one coin brings up the other, so the player has to cross the field for each next one.
  // A coin that is neither of the two still scores, with "?" as its gate in the trace.
  if (cc == coinUpController.Get()) {
    gate = "up";
    if (CoinController* down = coinDownController.Get()) down->Show();
  } else if (cc == coinDownController.Get()) {
    gate = "down";
    if (CoinController* up = coinUpController.Get()) up->Show();
  }
  int amount = sp->DoubleCoinsEnabled() ? 2 : 1;
  // A day's scores mean the same for everyone: a coin scores one there, and double coins
  // double only the coins kept.
  const replay::Replay* run = gameObject().engine().System<replay::RunRecorder>().current();
  const int points = run && !run->day.empty() ? replay::kDailyPointsPerCoin : amount;
  // Score and saved total can rise by different amounts: with double coins on, a normal run adds 2
  // to both, while a daily run adds 2 to the total and kDailyPointsPerCoin to the score. Both stop
  // at the largest int.
  currentScore = eng::SaturatingAdd(currentScore, points);
  sp->SetTotalCoins(eng::SaturatingAdd(sp->TotalCoins(), amount));
  sp->SaveSettings();  // at once: a death a frame later must not lose the coin
  UpdateScoreOnGameField();
  eng::Trace::Emit("coin")
      .Add("gate", gate)
      .Add("amount", amount)
      .Add("score", currentScore)
      .Add("total", sp->TotalCoins());
}

void MainGameManager::ShowGates() {
  for (GatesController* g : {gatesUp.Get(), gatesDown.Get()})
    if (g) g->Appear();
}

void MainGameManager::HideGates() {
  for (GatesController* g : {gatesUp.Get(), gatesDown.Get()})
    if (g) g->Disappear();
}

void MainGameManager::HideCoins() {
  if (CoinController* down = coinDownController.Get()) down->Hide();
  if (CoinController* up = coinUpController.Get()) up->Hide();
}

void MainGameManager::ContinueEndGame() {
  // Only raises a flag in the shared state; it does not show a screen itself.
  if (StatePersister* sp = _sp.Get()) sp->canContinueShowEndGameScreen = true;
}

void MainGameManager::StopMusicOnAds() {
  if (SoundManager* sm = soundManager()) sm->StopMusic();
}

void MainGameManager::StartMusicOnAds() {
  if (SoundManager* sm = soundManager()) sm->PlayMusic();
}

void MainGameManager::OnLinkSelection(const std::string& linkId, const std::string& /*linkText*/,
                                      int /*linkIndex*/) {
  StatePersister* sp = _sp.Get();
  if (!sp) return;
  // Link ids other than these two do nothing.
  if (linkId == "policy")
    svc::Browser::Open(sp->PrivacyURL());
  else if (linkId == "terms")
    svc::Browser::Open(sp->TermsURL());
}

void MainGameManager::IncreaseNumberOfVideosToday() {
  // Also reachable by name, through the operation registered in Awake.
  if (StatePersister* sp = _sp.Get()) sp->IncreaseTodayVideosCounter();
}
