// The shop's opening and closing, its tiles, badges, big picture and action buttons.
#include "game/menus/SkinsShopController.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "game/gameplay/Toolbox.h"
#include "game/menus/ChestNodeController.h"
#include "game/menus/ShopUnit.h"
#include "game/menus/StartUIController.h"
#include "game/presentation/AdsManager.h"
#include "game/presentation/MyDebug.h"
#include "game/presentation/SoundManager.h"
#include "game/state/StatePersister.h"

namespace {

std::string UpperCase(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::vector<int> SkinsShopController::TileOrder(const std::vector<CharInfo>& chars) {
  std::vector<int> order;
  for (size_t j = 0; j < chars.size(); ++j)
    if (chars[j].ability == CharAbility::RandomChar) order.push_back(int(j));
  // The last entry is the random character, already first.
  for (size_t l = 0; l + 1 < chars.size(); ++l)
    if (chars[l].ability != CharAbility::RandomChar) order.push_back(int(l));
  return order;
}

StatePersister* SkinsShopController::sp() {
  if (!_sp)
    if (Toolbox* tb = Toolbox::Instance()) _sp = tb->statePersister;
  return _sp.Get();
}

SoundManager* SkinsShopController::sm() const {
  Toolbox* tb = Toolbox::Instance();
  return tb ? tb->soundManager.Get() : nullptr;
}

std::vector<eng::Ref<ShopUnit>>& SkinsShopController::Block(int page) {
  if (page == 1) return _charUnitsBlock1;
  if (page == 2) return _charUnitsBlock2;
  return _charUnitsBlock0;
}

ShopUnit* SkinsShopController::UnitFor(int globalIndex) const {
  for (const auto* block : {&_charUnitsBlock0, &_charUnitsBlock1, &_charUnitsBlock2})
    for (const eng::Ref<ShopUnit>& ref : *block)
      if (ShopUnit* unit = ref.Get(); unit && unit->globalIndex == globalIndex && globalIndex >= 0) return unit;
  return nullptr;
}

int SkinsShopController::PageOf(int globalIndex) const {
  ShopUnit* unit = UnitFor(globalIndex);
  return unit ? unit->shopGroup : 0;
}

bool SkinsShopController::IsOwned(int charIndex) const {
  StatePersister* s = _sp.Get();
  if (!s || !s->IsRosterIndex(charIndex)) return false;
  StartUIController* ui = _uiController.Get();
  return (ui && ui->debugOpenAllChars) || s->IfCharOpened(s->chars[size_t(charIndex)].name);
}

const CharInfo* SkinsShopController::Inspected() const {
  StatePersister* s = _sp.Get();
  if (!s || !s->IsRosterIndex(_selectedUnitGlobalIndex)) return nullptr;
  return &s->chars[size_t(_selectedUnitGlobalIndex)];
}

bool SkinsShopController::VideoOfferReady() const {
  StatePersister* s = _sp.Get();
  ZT::AdsManager* ads = ZT::AdsManager::Instance();
  return s && ads && s->CanShowVideoToday() && ads->IsRewardedAdAvailable();
}

// ---- lifecycle -----------------------------------------------------------------

void SkinsShopController::Awake() {
  sp();
  RegisterOperation("OpenSkins", [this] { OpenSkins(); });
  RegisterOperation("CloseSkins", [this] { CloseSkins(); });
  RegisterOperation("BuyCoinsButtonPressed", [this] { BuyCoinsButtonPressed(); });
  RegisterOperation("ViewVideoButtonPressed", [this] { ViewVideoButtonPressed(); });
  RegisterOperation("SelectButtonPressed", [this] { SelectButtonPressed(); });
  RegisterOperation("MarkAllOpenedChestChars", [this] { MarkAllOpenedChestChars(); });
  RegisterOperation("Justify", [this] { Justify(); });
  RegisterOperation("PlaySliderSound", [this] { PlaySliderSound(); });
}

void SkinsShopController::OnEnable() {
  if (eng::UiScrollView* scroll = _scrollRect.Get()) {
    _valueListener = scroll->onValueChanged.Add([this](eng::Vec2 v) { OnValueChanged(v); }, this);
    // The scroll view tells no bare touch; the drag's beginning is where the finger takes over.
    _beginDragListener = scroll->onBeginDrag.Add(
        [this](const eng::PointerEventData&) {
          OnDragInit();
          OnDragStart();
        },
        this);
    _endDragListener = scroll->onEndDrag.Add([this](const eng::PointerEventData&) { OnDragEnd(); }, this);
  }
  MeasureContent();
  if (_prepared)
    UpdateShopUnits(false);
  else
    PrepareShopUnits();
}

void SkinsShopController::OnDisable() {
  if (eng::UiScrollView* scroll = _scrollRect.Get()) {
    scroll->onValueChanged.Remove(_valueListener);
    scroll->onBeginDrag.Remove(_beginDragListener);
    scroll->onEndDrag.Remove(_endDragListener);
  }
  _moveAction.Kill();
  if (_open) {
    _open = false;
    eng::Trace::Emit("panel-close").Add("name", "shop");
  }
  // At shutdown the player state may already be gone; then there is nothing to mark.
  if (_sp) MarkAllOpenedChestChars();
}

// A video may finish loading while the shop is open: bring its button in then.
void SkinsShopController::Update() {
  const CharInfo* c = Inspected();
  if (c && c->howToGet == HowToGet::ForVideo && !IsOwned(_selectedUnitGlobalIndex) &&
      VideoOfferReady() != _videoOfferShown)
    UpdateBuyButtons();
}

// ---- opening and closing -------------------------------------------------------

std::string SkinsShopController::RefusalToOpen() const {
  StatePersister* s = _sp.Get();
  if (!s) return "no player state";
  if (_open) return "it is already open";
  if (s->gameState == Constants::GameState::GameRunning || s->gameState == Constants::GameState::GamePaused)
    return "a run is on";
  StartUIController* ui = _uiController.Get();
  if (ui) {
    // Hidden during a run, its ending, and the first start screen.
    if (eng::GameObject* button = ui->_skinsButton.Get(); button && !button->activeInHierarchy())
      return "the characters button is not shown";
    if (ChestNodeController* chest = ui->_chestNodeController.Get(); chest && chest->isOpen())
      return "the chest is open";
  }
  return {};
}

void SkinsShopController::OpenSkins() {
  sp();
  std::string refusal = RefusalToOpen();
  if (!refusal.empty()) {
    MyDebug::Log("Shop: Not opened, " + refusal);
    return;
  }
  StatePersister* s = sp();
  StartUIController* ui = _uiController.Get();
  // The affordable badge is followed by this opening, once per install.
  bool markAvailable = !s->KlichnikShowedForCoins() && ui && ui->CanBuyCharsForCoins(s->TotalCoins());
  if (markAvailable) {
    s->SetKlichnikShowedForCoins(true);
    s->SaveSettings();
  }
  if (ui) ui->PlayPopupSound();
  _open = true;
  gameObject().SetActive(true);  // OnEnable fills or redraws the tiles
  UpdateShopUnits(markAvailable);
  // Open on the page of the character the big picture shows.
  _currentGroupIndex = PageOf(_selectedUnitGlobalIndex);
  MoveToGroupIndex(_currentGroupIndex, true);
  eng::Trace::Emit("panel-open").Add("name", "shop");
}

void SkinsShopController::CloseSkins() {
  if (!gameObject().activeSelf()) {
    MyDebug::Log("Shop: Close pressed while the shop is closed, ignored");
    return;
  }
  gameObject().SetActive(false);  // OnDisable marks the chest characters as seen
}

// ---- tiles ---------------------------------------------------------------------

void SkinsShopController::PrepareShopUnits() {
  StatePersister* s = sp();
  if (!s) return;
  int current = s->CurrentCharIndex();
  size_t next[_numberOfGroups] = {0, 0, 0};
  for (int index : TileOrder(s->chars)) {
    const CharInfo& c = s->chars[size_t(index)];
    // The random character belongs at the front of page 0.
    int lastPage = c.ability == CharAbility::RandomChar ? 0 : _numberOfGroups - 1;
    int page = 0;
    while (page <= lastPage && next[page] >= Block(page).size()) ++page;
    if (page > lastPage) {
      MyDebug::Log("Shop: No tile left for " + c.name);
      continue;
    }
    ShopUnit* unit = Block(page)[next[page]++].Get();
    if (!unit) continue;
    unit->icon = c.shopSprite;
    unit->globalIndex = index;
    unit->shopGroup = page;
    unit->howToget = c.howToGet;
    unit->gameObject().SetName("ShopTile" + std::to_string(index));
    unit->SetOpened(IsOwned(index));
    if (index == current) {
      unit->SetCurrent(true);
      unit->SetSelected(true);
      _selectedUnitGlobalIndex = index;
    }
    unit->UpdateUnit();
  }
  // Tiles nobody fills stay out of sight.
  for (int page = 0; page < _numberOfGroups; ++page)
    for (size_t i = next[page]; i < Block(page).size(); ++i)
      if (ShopUnit* unit = Block(page)[i].Get()) unit->gameObject().SetActive(false);
  if (!UnitFor(_selectedUnitGlobalIndex)) {
    MyDebug::Log("Shop: Current character " + std::to_string(current) + " has no tile, inspecting the first");
    _selectedUnitGlobalIndex = UnitFor(0) ? 0 : -1;
  }
  _prepared = true;
  UpdateBuyButtons();
}

void SkinsShopController::UpdateShopUnits(bool markAvailableForCoins) {
  StatePersister* s = sp();
  if (!s) return;
  int current = s->CurrentCharIndex();
  int coins = s->TotalCoins();
  bool chestBadges = s->MustShowKlichnikForChar();
  for (int page = 0; page < _numberOfGroups; ++page) {
    for (const eng::Ref<ShopUnit>& ref : Block(page)) {
      ShopUnit* unit = ref.Get();
      if (!unit || !s->IsRosterIndex(unit->globalIndex)) continue;
      int index = unit->globalIndex;
      const CharInfo& c = s->chars[size_t(index)];
      bool owned = IsOwned(index);
      unit->SetSelected(index == _selectedUnitGlobalIndex);
      unit->SetCurrent(index == current);
      unit->SetOpened(owned);
      // Badges follow the character's kind rather than its page, so a layout change
      // cannot badge the wrong tiles.
      bool badge = false;
      if (c.howToGet == HowToGet::ForCoins)
        badge = markAvailableForCoins && !owned && !c.openedFromStart && coins >= s->PriceOf(index);
      else if (c.howToGet == HowToGet::FromChest)
        badge = chestBadges && owned && !s->IfChestCharTapped(index);
      if (badge)
        unit->EnableKlichnik();
      else
        unit->DisableKlichnik();
    }
  }
  const CharInfo* inspected = Inspected();
  if (eng::UiText* name = _selectedCharName.Get()) name->SetText(inspected ? UpperCase(inspected->name) : "");
  if (eng::UiImage* big = _bigIcon.Get()) {
    big->SetEnabled(inspected != nullptr);
    if (inspected) {
      big->overrideSprite = inspected->bigShopSprite;
      big->SetMaterial(IsOwned(_selectedUnitGlobalIndex) ? nullptr : _bwMaterial);
    }
  }
  UpdateBuyButtons();
  if (StartUIController* ui = _uiController.Get()) ui->UpdateSkinsNotif();
}

void SkinsShopController::ShowOnly(const eng::Ref<eng::GameObject>& node) {
  for (const eng::Ref<eng::GameObject>* button : {&_buyButton, &_buyForVideosButton, &_selectButton, &_selectedButton,
                                                  &_getFromChestButton, &_noVideosButton})
    if (eng::GameObject* obj = button->Get()) obj->SetActive(obj == node.Get());
}

void SkinsShopController::UpdateBuyButtons() {
  StatePersister* s = sp();
  const CharInfo* c = Inspected();
  _videoOfferShown = VideoOfferReady();
  if (!s || !c) {
    ShowOnly(nullptr);
    return;
  }
  int index = _selectedUnitGlobalIndex;
  if (index == s->CurrentCharIndex()) {
    ShowOnly(_selectedButton);
  } else if (IsOwned(index)) {
    ShowOnly(_selectButton);
  } else if (c->howToGet == HowToGet::ForCoins) {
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
  if (eng::GameObject* video = _buyForVideosButton.Get())
    if (auto* button = video->GetComponent<eng::UiButton>()) button->SetInteractable(_videoCharIndex < 0);
}

void SkinsShopController::ShopUnitPressed(ShopUnit* unit) {
  StatePersister* s = sp();
  if (!unit || !s || !gameObject().activeInHierarchy()) {
    MyDebug::Log("Shop: Tile pressed while the shop is closed, ignored");
    return;
  }
  int index = unit->globalIndex;
  if (!s->IsRosterIndex(index)) {
    MyDebug::Log("Shop: Tile " + std::to_string(index) + " has no character, ignored");
    return;
  }
  if (SoundManager* sound = sm()) sound->PlayCharSound(index);
  unit->DisableKlichnik();
  // Only a character already won counts as seen; one still in the chest must badge when won.
  const CharInfo& c = s->chars[size_t(index)];
  if (c.howToGet == HowToGet::FromChest && s->IfCharOpened(c.name) && !s->IfChestCharTapped(index)) {
    s->TapChestChar(index);
    s->SaveSettings();
  }
  _selectedUnitGlobalIndex = index;
  UpdateShopUnits(false);
  if (unit->shopGroup != _currentGroupIndex) MoveToGroupIndex(unit->shopGroup, false);
}

void SkinsShopController::MarkAllOpenedChestChars() {
  StatePersister* s = sp();
  if (!s) return;
  for (size_t i = 0; i < s->chars.size(); ++i) {
    const CharInfo& c = s->chars[i];
    if (c.howToGet == HowToGet::FromChest && s->IfCharOpened(c.name) && !s->IfChestCharTapped(int(i)))
      s->TapChestChar(int(i));
  }
  s->SetMustShowKlichnikForChar(false);
  s->SaveSettings();
  if (StartUIController* ui = _uiController.Get()) ui->UpdateSkinsNotif();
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
  if (c->howToGet != HowToGet::ForCoins || IsOwned(index)) {
    MyDebug::Log("Shop: Buy pressed for " + c->name + ", who is not for sale, ignored");
    return;
  }
  int price = std::max(0, s->PriceOf(index));
  int total = s->TotalCoins();
  StartUIController* ui = _uiController.Get();
  if (total < price) {
    MyDebug::Log("Shop: Not enough coins for " + c->name);
    eng::GameObject* coinsPanel = ui ? ui->_coinsPanelNode.Get() : nullptr;
    if (ui && !(coinsPanel && coinsPanel->activeSelf())) ui->OpenCoins();
    return;
  }
  if (SoundManager* sound = sm()) sound->PlayButtonSound();
  s->SetTotalCoins(total - price);
  s->OpenChar(c->name);
  s->SetCurrentCharIndex(index);
  s->SaveSettings();
  MyDebug::Log("Shop: Bought " + c->name + " for " + std::to_string(price));
  MarkAllOpenedChestChars();
  UpdateShopUnits(false);
  if (ui) {
    ui->UpdateSkinButtonAfterSelect();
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
  eng::Ref<SkinsShopController> self(this);
  bool started = ads->StartRewardedAd(
      [self](bool viewed) {
        if (SkinsShopController* shop = self.Get()) shop->OnVideoViewed(viewed);
      },
      "shop");
  if (!started) return;
  _videoCharIndex = index;
  // Counted like every other video, so the daily allowance means the same everywhere.
  s->IncreaseTodayVideosCounter();
  s->SaveSettings();
  UpdateBuyButtons();
}

void SkinsShopController::OnVideoViewed(bool viewed) {
  StatePersister* s = sp();
  int index = _videoCharIndex;
  _videoCharIndex = -1;
  if (!s || index < 0) {
    MyDebug::Log("Shop: Video result with no video started, ignored");
    return;
  }
  if (!viewed) {
    UpdateBuyButtons();
    return;
  }
  // Counts for the character the video was started for, whoever is inspected now.
  bool unlocked = s->VideoViewedForChar(index);
  s->SaveSettings();
  if (unlocked) {
    MyDebug::Log("Shop: Unlocked " + s->chars[size_t(index)].name + " by videos");
    UpdateShopUnits(false);
  } else {
    UpdateBuyButtons();
  }
}

void SkinsShopController::SelectButtonPressed() {
  StatePersister* s = sp();
  const CharInfo* c = Inspected();
  if (!s || !c || !gameObject().activeInHierarchy()) {
    MyDebug::Log("Shop: Select pressed while the shop is closed, ignored");
    return;
  }
  if (!IsOwned(_selectedUnitGlobalIndex)) {
    MyDebug::Log("Shop: Select pressed for " + c->name + ", who is not owned, ignored");
    return;
  }
  s->SetCurrentCharIndex(_selectedUnitGlobalIndex);  // saves
  UpdateShopUnits(false);
  if (StartUIController* ui = _uiController.Get()) ui->UpdateSkinButtonAfterSelect();
}
