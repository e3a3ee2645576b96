/*
 * Drives the start screen and the end screen through a run's cycle. Awake binds the player state
 * and registers the named operations, then Start fills labels and shows the logo and menu with
 * Play locked. A Play press locks the other buttons, hides the screens and starts the run;
 * ShowEndGameNode puts the result up afterwards. ShowUI brings the menu back, releases the buttons
 * and unlocks Play half a second later. The player state, sounds and scene nodes may be absent, so
 * they are looked up and checked at each use.
 */
#include "game/menus/StartUIController.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/MainGameManager.h"
#include "game/gameplay/Toolbox.h"
#include "game/menus/ChestNodeController.h"
#include "game/presentation/CelebrationBurst.h"
#include "game/presentation/MyDebug.h"
#include "game/presentation/SoundManager.h"
#include "game/state/GameCenterManager.h"
#include "game/state/StatePersister.h"
#include "game/state/TimeManager.h"

namespace {

// A reference that resolves to nothing is skipped, so callers can pass optional scene nodes
// unchecked.
void SetShown(const eng::Ref<eng::GameObject>& node, bool shown) {
  if (eng::GameObject* o = node.Get()) o->SetActive(shown);
}

// Registering, invoking and cancelling go by this name, so all three must use the same constant.
constexpr std::string_view kEnablePlayOp = "EnablePlayButton";
constexpr std::string_view kHideEndGameTween = "HideEndGameNode";
constexpr std::string_view kScoreCountRoutine = "ScoreCount";
constexpr float kEndScreenLeaveSeconds = 0.08f;  // its items leave as fast (FrontEndBuilder's clips)

}  // namespace

StatePersister* StartUIController::sp() const { return _sp.Get(); }

SoundManager* StartUIController::sm() const {
  Toolbox* tb = Toolbox::Instance();
  return tb ? tb->soundManager.Get() : nullptr;
}

// Runs before Start, whose steps read the player state bound here. If there is no Toolbox yet,
// sp() stays null and its users skip their work.
void StartUIController::Awake() {
  if (Toolbox* tb = Toolbox::Instance()) _sp = tb->statePersister;
  if (StatePersister* s = sp()) s->uiController = this;
  RegisterOperation(std::string(kEnablePlayOp), [this] { EnablePlayButton(); });
  RegisterOperation("PlayButtonPressed", [this] { PlayButtonPressed(); });
  RegisterOperation("OpenCoins", [this] { OpenCoins(); });
  RegisterOperation("CloseCoins", [this] { CloseCoins(); });
  RegisterOperation("WatchRewardAD", [this] { WatchRewardAD(); });
  RegisterOperation("OpenGC", [this] { OpenGC(); });
  RegisterOperation("CloseAllWindows", [this] { CloseAllWindows(); });
  RegisterOperation("ShowChest", [this] { ShowChest(); });
  RegisterOperation("PlayBtnSound", [this] { PlayBtnSound(); });
  RegisterOperation("PlayPopupSound", [this] { PlayPopupSound(); });
  RegisterOperation("GiftButtonPressed", [this] { GiftButtonPressed(); });
  RegisterOperation("DailyButtonPressed", [this] { DailyButtonPressed(); });
}

// The returned handle is kept because OnDisable needs it to remove exactly this listener.
void StartUIController::OnEnable() {
  _timeListener = ZT::TimeManager::OnTimeManagerUpdated().Add([this](ZT::TimeManager* tm) { CheckFreeGift(tm); }, this);
}

void StartUIController::OnDisable() { ZT::TimeManager::OnTimeManagerUpdated().Remove(_timeListener); }

void StartUIController::Start() {
  PrepareVariables();
  ShowLogoAtStart();
}

// First-frame state of the buttons and labels that depend on the saved state.
void StartUIController::PrepareVariables() {
  UpdateSkinButtonAfterSelect();
  if (StatePersister* s = sp())
    if (eng::UiText* t = allCoinsText.Get()) t->SetText(std::to_string(s->TotalCoins()));
  CheckFreeGift();
  UpdateSkinsNotif();
  // The heights are cut relative to their current values, so this may run only once: a second pass
  // would take another kSwitchRowCut off both.
  if (!gameObject().engine().haptics().supported) {
    SetShown(_tapticButton, false);
    tapticSupported = false;
    if (eng::RectTransform* bg = _settingsBG.Get()) bg->SetSizeDelta({bg->sizeDelta().x, bg->sizeDelta().y - kSwitchRowCut});
    if (eng::RectTransform* c = _settingsButContainer.Get()) c->SetSizeDelta({c->sizeDelta().x, c->sizeDelta().y - kSwitchRowCut});
  }
}

// Shows the logo with the menu, and on the very first start the privacy note in place of the menu
// buttons. Those buttons come back with the first end screen, in ShowEndGameNode.
void StartUIController::ShowLogoAtStart() {
  if (eng::Animator* logo = _logoAnim.Get()) logo->SetTrigger("Appear");
  _showingLogo = true;
  // Play waits for the menu to be in, as it does after every run.
  _playButtonDisabled = true;
  if (eng::UiButton* play = _playButton.Get()) play->SetInteractable(false);
  ShowUI();
  StatePersister* s = sp();
  if (s && s->firstStartDontShowUI) {
    if (eng::UiText* note = _GDPRText.Get()) {
      note->gameObject().SetActive(true);
      // Read before the alpha is zeroed, so the fade ends at the opacity set in the scene.
      float sceneAlpha = note->color().a;
      eng::Color c = note->color();
      c.a = 0;
      note->SetColor(c);
      eng::Tweens::Fade(note, sceneAlpha, 0.5f);
    }
    SetMenuButtonsShown(false);
  }
  if (eng::UiText* level = _levelText.Get()) level->gameObject().SetActive(false);
  // Cleared last, since the branch above depends on it. HideUI tests the same flag and would leave
  // the menu standing while it is set.
  if (s) s->firstStartDontShowUI = false;
}

void StartUIController::SetMenuButtonsShown(bool shown) {
  SetShown(_giftButton, shown);
  SetShown(_skinsButton, shown);
  SetShown(_coinsButton, shown);
  SetShown(_gcButton, shown);
  SetShown(_settingsButton, shown);
  SetShown(_dailyButton, shown);
}

// Disables and remembers only buttons that are pressable now. One already disabled for another
// reason is therefore not switched on by UnlockMenuButtons, and a repeated call or a button found
// twice adds no second entry.
void StartUIController::LockMenuButtons() {
  std::vector<eng::UiButton*> buttons;
  if (eng::Animator* menu = _anim.Get()) menu->gameObject().GetComponentsInChildren<eng::UiButton>(buttons, true);
  // The end screen's buttons too (REPLAY among them): it hides by an animation, and a
  // press while it does would act on a run that has already begun.
  if (eng::GameObject* endGame = _endGameNode.Get()) endGame->GetComponentsInChildren<eng::UiButton>(buttons, true);
  for (eng::UiButton* b : buttons) {
    if (b == _playButton.Get() || !b->interactable()) continue;  // Play has its own lock
    b->SetInteractable(false);
    _lockedMenuButtons.emplace_back(b);
  }
}

// The list is emptied after use, so a further call does nothing until the next lock. Buttons
// destroyed in the meantime are passed over.
void StartUIController::UnlockMenuButtons() {
  for (auto& ref : _lockedMenuButtons)
    if (eng::UiButton* b = ref.Get()) b->SetInteractable(true);
  _lockedMenuButtons.clear();
}

void StartUIController::ShowUI() {
  UnlockMenuButtons();
  ShowDailyMode();
  if (eng::Animator* menu = _anim.Get()) {
    // The opposite trigger is reset first, or a HideUI still pending could play after the menu has
    // come in.
    menu->ResetTrigger("HideUI");
    menu->SetTrigger("ShowUI");
  }
  // Dropping an earlier pending call restarts the half second, so Play is never released early by
  // a previous ShowUI.
  CancelInvoke(kEnablePlayOp);
  Invoke(kEnablePlayOp, 0.5f);
}

void StartUIController::EnablePlayButton() {
  if (eng::UiButton* play = _playButton.Get()) play->SetInteractable(true);
  _playButtonDisabled = false;
  eng::Trace::Emit("play-enabled");
}

void StartUIController::PlayButtonPressed() {
  if (_playButtonDisabled) {
    MyDebug::Log("UI: Play button pressed while disabled, ignored");
    return;
  }
  // The chest popup sits on top of the menu; a prize may be waiting in it.
  if (ChestNodeController* chest = _chestNodeController.Get(); chest && chest->isOpen()) {
    MyDebug::Log("UI: Play button pressed while the chest is open, ignored");
    return;
  }
  if (eng::UiText* note = _GDPRText.Get()) note->gameObject().SetActive(false);
  if (eng::UiButton* play = _playButton.Get()) play->SetInteractable(false);
  _playButtonDisabled = true;
  // An enable still pending would make Play pressable again once the run has begun.
  CancelInvoke(kEnablePlayOp);
  MyDebug::Log("UI: Play button pressed");
  LockMenuButtons();
  HideUI();
  if (MainGameManager* gm = _mainGameManager.Get())
    gm->StartVornMode();
  else
    MyDebug::Log("UI: No game manager to start a run");
}

// Leaves by one of two ways: with the logo up, the end screen is simply switched off; after a run,
// it animates out and is switched off half a second later.
void StartUIController::HideUI() {
  eng::GameObject* endGame = _endGameNode.Get();
  if (_showingLogo) {
    if (eng::Animator* logo = _logoAnim.Get()) logo->SetTrigger("Disappear");
    _showingLogo = false;
    if (endGame) endGame->SetActive(false);
  } else if (endGame) {
    if (auto* anim = endGame->GetComponent<eng::Animator>()) anim->SetTrigger("Hide");
    // Gone before the run needs the field: nothing of it may cover the character.
    if (auto* image = endGame->GetComponent<eng::UiImage>()) {
      // The tint begun by ShowEndGameNode lasts a second and may still be running; left alive, it
      // would work against this fade.
      eng::Tweens::Kill(image);
      eng::Tweens::Fade(image, 0.0f, kEndScreenLeaveSeconds);
    }
    StopRoutine(kScoreCountRoutine);
    // The delayed call holds a reference, not the raw pointer, so a node destroyed within the half
    // second is skipped.
    eng::Ref<eng::GameObject> node(endGame);
    eng::Tweens::DelayedCall(0.5f, [node] {
      if (eng::GameObject* o = node.Get()) o->SetActive(false);
    }).SetId(std::string(kHideEndGameTween));
  }
  StatePersister* s = sp();
  if (!(s && s->firstStartDontShowUI))
    if (eng::Animator* menu = _anim.Get()) {
      menu->ResetTrigger("ShowUI");
      menu->SetTrigger("HideUI");
    }
}

void StartUIController::ShowEndGameNode(int colorIndex, bool /*storyVictory: the story panels stay hidden*/) {
  StatePersister* s = sp();
  if (!s) return;
  if (!s->WasFirstStart()) {
    SetMenuButtonsShown(true);
    s->SetWasFirstStart(true);
    s->SaveSettings();
  }
  // A hide scheduled by HideUI may still be waiting; it would switch off the screen being shown
  // here.
  eng::Tweens::Kill(kHideEndGameTween);
  SetShown(_endGameNode, true);
  SetShown(_scoreVornNode, true);

  MainGameManager* gm = _mainGameManager.Get();
  int score = gm ? gm->currentScore : 0;
  // Saved and reported at the bite already; a score grown since (a revive) is new again.
  s->RecordBestScore(score);
  // Taken and cleared together, so one new best is celebrated on one end screen only.
  bool newBest = s->runNewBest;
  s->runNewBest = false;
  if (newBest)
    if (SoundManager* sound = sm()) sound->PlayNewRecordSound();
  SetShown(scoreBackBestLabel, newBest);
  SetShown(_defeatStoryNode, false);
  SetShown(_vectoryStoryNode, false);
  if (eng::UiText* t = allCoinsText.Get()) t->SetText(std::to_string(s->TotalCoins()));

  eng::GameObject* endGame = _endGameNode.Get();
  if (auto* image = endGame ? endGame->GetComponent<eng::UiImage>() : nullptr) {
    eng::Tweens::Kill(image);
    eng::Color c = image->color();
    c.a = 0;
    image->SetColor(c);
    // With four water colours, index 3 tints the backdrop, while 4 or -1 is logged and the image
    // fades in with its own colour.
    if (colorIndex >= 0 && colorIndex < int(s->waterColors.size())) {
      eng::Tweens::Tint(image, s->waterColors[size_t(colorIndex)], 1.0f).SetBlendable();
    } else {
      MyDebug::Log("UI: No water colour " + std::to_string(colorIndex) + " for the end screen");
      eng::Tweens::Fade(image, 1.0f, 1.0f);
    }
  }
  // A new best is not told before the score has counted up to it: the old best until then.
  if (eng::UiText* t = scoreBestBackText.Get()) t->SetText(std::to_string(newBest ? s->bestBeforeRun : s->BestScore()));
  if (eng::UiText* t = scoreCurBackText.Get()) t->SetText("0");
  if (eng::GameObject* label = scoreBackBestLabel.Get(); label && newBest) {
    // A scale tween left from an earlier end screen would overwrite the tiny starting size set
    // next.
    eng::Tweens::Kill(label->transform());
    label->transform().SetLocalScale(eng::Vec3::One() * 0.01f);
  }
  // Only one count may run, or two routines would write to the same score label.
  StopRoutine(kScoreCountRoutine);
  StartRoutine(RevealEndScore(score, newBest), std::string(kScoreCountRoutine));
  eng::Trace::Emit("end-screen").Add("score", score).Add("best", s->BestScore()).Add("new-best", newBest);
}

void StartUIController::OpenGC() {
  Toolbox* tb = Toolbox::Instance();
  GameCenterManager* gcm = tb ? tb->gameCenterManager.Get() : nullptr;
  if (gcm && gcm->IsAuthenticated())
    gcm->ShowLeaderboard();
  else
    MyDebug::Log("UI: Leaderboard not available, player not signed in");
}

void StartUIController::CloseAllWindows() {
  SetShown(_settingsPopupNode, false);
  SetShown(_skinsShopNode, false);
  // The close is traced only if the panel was really up, so closing everything twice emits one
  // event.
  if (eng::GameObject* coins = _coinsPanelNode.Get(); coins && coins->activeSelf()) {
    coins->SetActive(false);
    eng::Trace::Emit("panel-close").Add("name", "coins");
  }
}

void StartUIController::ShowChest() {
  if (ChestNodeController* chest = _chestNodeController.Get()) chest->Open();
}

void StartUIController::ShowBackCounter() { SetShown(_backCounter, true); }

void StartUIController::PlayBtnSound() {
  if (SoundManager* sound = sm()) sound->PlayButtonSound();
}

void StartUIController::PlayPopupSound() {
  if (SoundManager* sound = sm()) sound->PlayPopupSound();
}
