// The shop's action buttons: which one the inspected character shows, and what buying,
// watching a video towards it and selecting do. Spending happens here and nowhere else in the shop.
#include <algorithm>
#include <string>

#include "game/menus/SkinsShopController.h"
#include "game/menus/StartUIController.h"
#include "game/presentation/AdsManager.h"
#include "game/presentation/CelebrationBurst.h"
#include "game/presentation/HappyHop.h"
#include "game/presentation/MyDebug.h"
#include "game/presentation/SoundManager.h"
#include "game/state/StatePersister.h"

// ---- buttons -------------------------------------------------------------------

void SkinsShopController::ShowOnly(const eng::Ref<eng::GameObject>& node) {
  // Passing nullptr hides all six buttons: empty references are skipped by the if, so a null node
  // never equals an existing button. At most one button is therefore left active after this call.
  for (const eng::Ref<eng::GameObject>* button : {&_buyButton, &_buyForVideosButton, &_selectButton, &_selectedButton,
                                                  &_getFromChestButton, &_noVideosButton})
    if (eng::GameObject* obj = button->Get()) obj->SetActive(obj == node.Get());
}

// Picks one button by checking cases in a fixed order: the current character, then an owned one,
// then how an unowned one is obtained. Ownership must come before howToGet, otherwise a character
// already bought would show its price again instead of Select.
void SkinsShopController::UpdateBuyButtons() {
  StatePersister* s = sp();
  const CharInfo* c = Inspected();
  // Stored before the early return, and the ForVideo branch below reads this stored value rather
  // than asking again, so the flag and the button on screen agree.
  _videoOfferShown = VideoOfferReady();
  if (!s || !c) {
    ShowOnly(nullptr);
    return;
  }
  int index = _selectedUnitGlobalIndex;
  // The current character is tested first because it would normally pass IsOwned too and show
  // Select for a character already in use.
  if (index == s->CurrentCharIndex()) {
    ShowOnly(_selectedButton);
  } else if (IsOwned(index)) {
    ShowOnly(_selectButton);
  } else if (c->howToGet == HowToGet::ForCoins) {
    // Clamped at 0 just as in BuyCoinsButtonPressed, so the label and the amount charged match; a
    // stored price of -5 shows as 0 and costs 0.
    if (eng::UiText* price = _buyButtonText.Get()) price->SetText(std::to_string(std::max(0, s->PriceOf(index))));
    ShowOnly(_buyButton);
  } else if (c->howToGet == HowToGet::ForVideo) {
    if (_videoOfferShown) {
      if (eng::UiText* left = _buyForVideoButtonText.Get()) left->SetText(std::to_string(s->GetVideosForCharIndex(index)));
      ShowOnly(_buyForVideosButton);
    } else {
      ShowOnly(_noVideosButton);
    }
  } else if (c->howToGet == HowToGet::FromChest) {
    ShowOnly(_getFromChestButton);
  } else {
    ShowOnly(nullptr);  // an always-open character is owned, so this is not reached
  }
  // _videoCharIndex is -1 while no video is pending. While one is, the button stays visible but
  // cannot be pressed, whichever character is inspected.
  if (eng::GameObject* video = _buyForVideosButton.Get())
    if (auto* button = video->GetComponent<eng::UiButton>()) button->SetInteractable(_videoCharIndex < 0);
}

// ---- actions -------------------------------------------------------------------

void SkinsShopController::BuyCoinsButtonPressed() {
  StatePersister* s = sp();
  const CharInfo* c = Inspected();
  if (!s || !c || !gameObject().activeInHierarchy()) {
    MyDebug::Log("Shop: Buy pressed while the shop is closed, ignored");
    return;
  }
  int index = _selectedUnitGlobalIndex;
  // Ownership is checked again at the press, so a second press after a purchase stops here and
  // takes no coins twice.
  if (c->howToGet != HowToGet::ForCoins || IsOwned(index)) {
    MyDebug::Log("Shop: Buy pressed for " + c->name + ", who is not for sale, ignored");
    return;
  }
  int price = std::max(0, s->PriceOf(index));
  int total = s->TotalCoins();
  StartUIController* ui = _uiController.Get();
  // The price may use up the whole balance: with a price of 300, a total of 300 buys and leaves 0,
  // while 299 goes to the coins panel. Nothing has been changed at this point.
  if (total < price) {
    MyDebug::Log("Shop: Not enough coins for " + c->name);
    eng::GameObject* coinsPanel = ui ? ui->_coinsPanelNode.Get() : nullptr;
    // OpenCoins is skipped when the panel is already active, so repeated presses do not reopen it.
    if (ui && !(coinsPanel && coinsPanel->activeSelf())) ui->OpenCoins();
    return;
  }
  if (SoundManager* sound = sm()) sound->PlayButtonSound();
  // The new total, the unlock and the current character are all set before the save and the redraw
  // below, which read them back from the state.
  s->SetTotalCoins(total - price);
  s->OpenChar(c->name);
  s->SetCurrentCharIndex(index);
  s->SaveSettings();
  MyDebug::Log("Shop: Bought " + c->name + " for " + std::to_string(price));
  // Must run before UpdateShopUnits, which reads the tapped marks and the badge flag this changes.
  MarkAllOpenedChestChars();
  UpdateShopUnits(false);
  Celebrate();
  if (ui) {
    ui->UpdateSkinButtonAfterSelect();
    // Comes after the save because the front-end shows only totals that are already stored.
    ui->SpendCoins(price);
  }
}

void SkinsShopController::ViewVideoButtonPressed() {
  StatePersister* s = sp();
  const CharInfo* c = Inspected();
  if (!s || !c || !gameObject().activeInHierarchy()) {
    MyDebug::Log("Shop: Video pressed while the shop is closed, ignored");
    return;
  }
  int index = _selectedUnitGlobalIndex;
  if (c->howToGet != HowToGet::ForVideo || IsOwned(index)) {
    MyDebug::Log("Shop: Video pressed for " + c->name + ", who is not unlocked by videos, ignored");
    return;
  }
  if (_videoCharIndex >= 0) {
    MyDebug::Log("Shop: Video pressed while one is playing, ignored");
    return;
  }
  ZT::AdsManager* ads = ZT::AdsManager::Instance();
  if (!ads || !ads->IsRewardedAdAvailable() || !s->CanShowVideoToday()) {
    MyDebug::Log("Shop: No video available");
    return;
  }
  // The callback holds a reference instead of this, so a result that arrives after the shop is
  // destroyed finds null and does nothing.
  eng::Ref<SkinsShopController> self(this);
  bool started = ads->StartRewardedAd(
      [self](bool viewed) {
        if (SkinsShopController* shop = self.Get()) shop->OnVideoViewed(viewed);
      },
      "shop");
  // A failed start leaves _videoCharIndex at -1, so the button stays usable.
  if (!started) return;
  _videoCharIndex = index;
  // Not counted toward the daily allowance: only the chest's and the coins' videos are.
  UpdateBuyButtons();
}

// Takes the result of the video begun by ViewVideoButtonPressed. The index is copied and cleared
// before any branch, so a watched or an abandoned video both free the button for another try.
void SkinsShopController::OnVideoViewed(bool viewed) {
  StatePersister* s = sp();
  int index = _videoCharIndex;
  _videoCharIndex = -1;
  if (!s || index < 0) {
    MyDebug::Log("Shop: Video result with no video started, ignored");
    return;
  }
  if (!viewed) {
    // Nothing was earned, but the redraw is still needed to make the video button pressable again.
    UpdateBuyButtons();
    return;
  }
  // Counts for the character the video was started for, whoever is inspected now.
  bool unlocked = s->VideoViewedForChar(index);
  s->SaveSettings();
  if (unlocked) {
    MyDebug::Log("Shop: Unlocked " + s->chars[size_t(index)].name + " by videos");
    UpdateShopUnits(false);
    // The hop plays on the big picture, so it runs only if the unlocked character is still the one
    // inspected.
    if (index == _selectedUnitGlobalIndex) Celebrate();
  } else {
    // Redraws the number of videos left. The unlocked branch gets the same button refresh through
    // UpdateShopUnits.
    UpdateBuyButtons();
  }
}

void SkinsShopController::Celebrate() {
  if (CelebrationBurst* burst = _purchaseBurst.Get()) burst->Play();
  if (HappyHop* hop = _bigIconHop.Get()) hop->Play();
  if (SoundManager* sound = sm()) sound->PlayVictorySound();
}

void SkinsShopController::SelectButtonPressed() {
  StatePersister* s = sp();
  const CharInfo* c = Inspected();
  if (!s || !c || !gameObject().activeInHierarchy()) {
    MyDebug::Log("Shop: Select pressed while the shop is closed, ignored");
    return;
  }
  // Guards the state rather than trusting the visible button: an unowned character must not become
  // the current one.
  if (!IsOwned(_selectedUnitGlobalIndex)) {
    MyDebug::Log("Shop: Select pressed for " + c->name + ", who is not owned, ignored");
    return;
  }
  s->SetCurrentCharIndex(_selectedUnitGlobalIndex);  // saves
  UpdateShopUnits(false);
  if (StartUIController* ui = _uiController.Get()) ui->UpdateSkinButtonAfterSelect();
}
