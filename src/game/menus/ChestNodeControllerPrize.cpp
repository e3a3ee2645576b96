// The chest's prize: opening through a video or for free, the draw, and the one claim.
// Apart from the modes because this is where coins and characters are handed out.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "game/gameplay/Constants.h"
#include "game/gameplay/Toolbox.h"
#include "game/menus/ChestNodeController.h"
#include "game/menus/StartUIController.h"
#include "game/presentation/AdsManager.h"
#include "game/presentation/MyDebug.h"
#include "game/presentation/SoundManager.h"
#include "game/state/StatePersister.h"

// ---- opening ------------------------------------------------------------------

void ChestNodeController::ContinueButtonPressed() {
  eng::UiButton* button = _continueButton.Get();
  // The operation can be called directly, so the button's own state is checked here. It also stops
  // a second press while a video is running, since the first one disabled the button.
  if (!button || !button->gameObject().activeInHierarchy() || !button->interactable()) {
    MyDebug::Log("Chest: Continue pressed while not usable, ignored");
    return;
  }
  eng::GameObject* video = _videoIcon.Get();
  if (!video || !video->activeSelf()) {
    ShowGift();
    return;
  }
  ZT::AdsManager* ads = ZT::AdsManager::Instance();
  if (!ads || !ads->IsRewardedAdAvailable()) {
    MyDebug::Log("Chest: No video available");
    return;
  }
  // Disabled before the ad starts, so that re-enabling it, in OnVideoEnded or after a failed
  // start, comes later and is not undone.
  button->SetInteractable(false);
  MyDebug::Log("Chest: Starting video");
  // The video may outlast the popup, so the callback holds a Ref and checks it instead of
  // capturing a raw pointer.
  eng::Ref<ChestNodeController> self(this);
  bool started = ads->StartRewardedAd(
      [self](bool viewed) {
        if (ChestNodeController* chest = self.Get()) chest->OnVideoEnded(viewed);
      },
      "chest");
  if (!started) button->SetInteractable(true);
}

void ChestNodeController::OnVideoEnded(bool videoViewed) {
  MyDebug::Log("Chest: Video ended");
  if (!videoViewed) {
    MyDebug::Log("Chest: Video not viewed");
    if (eng::UiButton* b = _continueButton.Get()) b->SetInteractable(true);
    return;
  }
  MyDebug::Log("Chest: Video viewed");
  // Only a video watched to the end counts towards today's number; the new count is saved before
  // the chest opens.
  if (StatePersister* s = sp()) {
    s->IncreaseTodayVideosCounter();
    s->SaveSettings();
  }
  Open();  // the watched video has earned the prize even if the popup went away meanwhile
  ShowGift();
}

void ChestNodeController::ShowGift() {
  // Set first: SwitchToShowGift accepts no other mode, and without an animator it is called
  // directly below.
  _mode = Mode::Opening;
  // No way out between the opening and the claim.
  CancelInvoke(kEnableCloseOp);
  SetShown(_closeButton.Get(), false);
  if (eng::UiButton* bg = _bgCloseButton.Get()) bg->SetInteractable(false);
  if (eng::UiButton* b = _continueButton.Get()) b->SetInteractable(false);
  Toolbox* tb = Toolbox::Instance();
  if (SoundManager* sound = tb ? tb->soundManager.Get() : nullptr) sound->PlayChestSound();
  // With an animator the prize waits for the animation to call SwitchToShowGift. Until then the
  // mode stays Opening, in which closing is refused.
  if (eng::Animator* anim = _anim.Get())
    anim->SetTrigger("Boom");
  else
    SwitchToShowGift();
}

void ChestNodeController::DrawPrize() {
  StatePersister* s = sp();
  if (!s) return;
  std::vector<int> closed = s->GetChestClosedCharIndexes();
  std::vector<int> table = s->GiftValues();
  // Entries below 1 are character slots; they count only while a chest character is left.
  auto candidates = [&closed](const std::vector<int>& t) {
    // Holds indexes into the table, not values, so a value listed twice is twice as likely. For
    // {50, 50, 0} the pool is {0, 1} when no character is left, and {0, 1, 2} otherwise, giving
    // the character one chance in three.
    std::vector<size_t> out;
    for (size_t i = 0; i < t.size(); ++i)
      if (t[i] >= 1 || !closed.empty()) out.push_back(i);
    return out;
  };
  std::vector<size_t> pool = candidates(table);
  if (pool.empty()) {
    MyDebug::Log("Chest: Gift table has no prize to draw, using the built-in table");
    // Happens for an empty table, or one of character slots only with none left to win. The table
    // is replaced before the pool is rebuilt, because the pool's indexes must belong to the table
    // read below.
    table = Constants::kGiftValuesDefaultValue;
    pool = candidates(table);
  }
  eng::Random& rng = gameObject().engine().random();
  _currentGift = table[pool[size_t(rng.Range(0, int(pool.size())))]];
  if (_currentGift < 1) {
    // Any value below 1 becomes -1, since ClaimButtonPressed recognises a character by a negative
    // gift; a 0 left as it is would be paid as coins. The closed list cannot be empty here, or the
    // slot would not have entered the pool.
    _currentGift = -1;
    _currentCharGiftIndex = closed[size_t(rng.Range(0, int(closed.size())))];
    if (eng::UiImage* icon = _charIconImage.Get()) {
      icon->overrideSprite = s->chars[size_t(_currentCharGiftIndex)].bigShopSprite;
      icon->gameObject().SetActive(true);
    }
    eng::Trace::Emit("prize").Add("kind", "char").Add("value", _currentCharGiftIndex);
  } else {
    if (eng::UiText* t = _coinsNumber.Get()) t->SetText(std::to_string(_currentGift));
    SetShown(_coinsBlock, true);
    SetShown(_boomParticle, true);
    eng::Trace::Emit("prize").Add("kind", "coins").Add("value", _currentGift);
  }
  _prizeDrawn = true;
}

// ---- claiming -----------------------------------------------------------------

void ChestNodeController::ClaimButtonPressed() {
  StatePersister* s = sp();
  StartUIController* ui = _uiController.Get();
  if (!_prizeDrawn || _mode != Mode::ShowGift || !s || !ui) {
    MyDebug::Log("Chest: No prize to claim");
    return;
  }
  // Cleared before anything is handed out, so another claim arriving during the calls below finds
  // no prize.
  _prizeDrawn = false;
  if (_currentGift < 0) {
    const std::string& name = s->chars[size_t(_currentCharGiftIndex)].name;
    MyDebug::Log("Chest: Char from gift " + name);
    s->OpenChar(name);
    s->SetMustShowKlichnikForChar(true);
    // Saved at once, so the new character does not depend on a later save.
    s->SaveSettings();
    if (eng::GameObject* chest = _chestImage.Get())
      ui->MakeFlyingChar(chest->transform().position(), _currentCharGiftIndex);
  } else {
    MyDebug::Log("Chest: Coins from gift " + std::to_string(_currentGift));
    // The gate is read before Close sets it to true; moved after Close, the second argument would
    // always be false.
    ui->GetCoinsFromGift(_currentGift, !s->canContinueShowEndGameScreen);
  }
  ui->GiftClaimed(true);
  SetShown(_boomParticle, false);
  Close();
}
