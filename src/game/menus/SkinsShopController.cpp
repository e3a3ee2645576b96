// The shop's opening and closing, the lookups its other parts share, and its lifecycle.
#include "game/menus/SkinsShopController.h"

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
  RegisterOperation("PreviousPage", [this] { PreviousPage(); });
  RegisterOperation("NextPage", [this] { NextPage(); });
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
  if (eng::UiText* balance = _balanceText.Get(); balance && sp()) {
    std::string shown = std::to_string(sp()->TotalCoins());
    if (balance->text() != shown) balance->SetText(shown);
  }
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
  // The affordable badge is followed by this opening, once per install, and only if
  // the player saw it: an unseen badge is not used up.
  bool markAvailable = !s->KlichnikShowedForCoins() && ui && ui->AffordableBadgeShown() &&
                       ui->CanBuyCharsForCoins(s->TotalCoins());
  if (markAvailable) {
    s->SetKlichnikShowedForCoins(true);
    s->SaveSettings();
  }
  if (ui) ui->PlayPopupSound();
  _open = true;
  gameObject().SetActive(true);  // OnEnable fills or redraws the tiles
  UpdateShopUnits(markAvailable);
  // Always on the first page, where the shop begins.
  _currentGroupIndex = 0;
  MoveToGroupIndex(0, true);
  ShowPage(0);
  eng::Trace::Emit("panel-open").Add("name", "shop");
}

void SkinsShopController::CloseSkins() {
  if (!gameObject().activeSelf()) {
    MyDebug::Log("Shop: Close pressed while the shop is closed, ignored");
    return;
  }
  gameObject().SetActive(false);  // OnDisable marks the chest characters as seen
}
