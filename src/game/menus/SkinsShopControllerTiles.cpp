// The shop's tiles: filled once on the first opening, redrawn with their badges and the
// big picture on every change, and what a tile press does.
#include <cctype>
#include <string>

#include "game/menus/ShopUnit.h"
#include "game/menus/SkinsShopController.h"
#include "game/menus/StartUIController.h"
#include "game/presentation/MyDebug.h"
#include "game/presentation/SoundManager.h"
#include "game/state/StatePersister.h"

namespace {

// Works byte by byte on its own copy, so the caller's name is untouched. The cast matters because
// toupper has undefined behaviour for negative char values other than EOF.
std::string UpperCase(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// ---- tiles ---------------------------------------------------------------------

void SkinsShopController::PrepareShopUnits() {
  // Deals the characters out to the pages in TileOrder, filling each page before moving to the
  // next, then hides the leftover tiles and settles which character is inspected.
  StatePersister* s = sp();
  if (!s) return;
  int current = s->CurrentCharIndex();
  // Holds, for each page, the next tile to fill. When the loop ends it also marks where the unused
  // tiles begin.
  size_t next[_numberOfGroups] = {0, 0, 0};
  for (int index : TileOrder(s->chars)) {
    const CharInfo& c = s->chars[size_t(index)];
    // The random character belongs at the front of page 0.
    int lastPage = c.ability == CharAbility::RandomChar ? 0 : _numberOfGroups - 1;
    // Finds the first page with room. If page 0 had 6 tiles, all taken, next[0] would be 6 and the
    // search would go on to page 1. Passing lastPage means no room, and the character is left
    // without a tile.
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
    unit->price = std::max(0, s->PriceOf(index));
    unit->gameObject().SetName("ShopTile" + std::to_string(index));
    unit->SetOpened(IsOwned(index));
    // The shop opens inspecting the character in use, so its tile is both current and selected.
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
    // Falls back to character 0, or to -1 when that has no tile either.
    _selectedUnitGlobalIndex = UnitFor(0) ? 0 : -1;
  }
  _prepared = true;
  UpdateBuyButtons();
}

// Redraws every filled tile from the saved state, then the name, the big picture, the buttons and
// the front-end's badge. Passing false switches off all the coin badges, since nothing else turns
// them on.
void SkinsShopController::UpdateShopUnits(bool markAvailableForCoins) {
  StatePersister* s = sp();
  if (!s) return;
  int current = s->CurrentCharIndex();
  int coins = s->TotalCoins();
  bool chestBadges = s->MustShowKlichnikForChar();
  for (int page = 0; page < _numberOfGroups; ++page) {
    for (const eng::Ref<ShopUnit>& ref : Block(page)) {
      ShopUnit* unit = ref.Get();
      // globalIndex is used to index chars below, so a tile with no valid character must be
      // skipped first.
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
      // Set one way or the other on each pass, so a badge whose reason has gone is removed. With
      // 500 coins, an unowned 400 coin character is badged only if the caller asked for coin
      // badges.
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
      // An unowned character is drawn with _bwMaterial, and the material is removed once it is
      // owned.
      big->SetMaterial(IsOwned(_selectedUnitGlobalIndex) ? nullptr : _bwMaterial);
    }
  }
  UpdateBuyButtons();
  if (StartUIController* ui = _uiController.Get()) ui->UpdateSkinsNotif();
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
  // Clears this tile's badge at once. For a won chest character the tap must also be recorded
  // below before UpdateShopUnits, which would otherwise put the badge back.
  unit->DisableKlichnik();
  // Only a character already won counts as seen; one still in the chest must badge when won.
  const CharInfo& c = s->chars[size_t(index)];
  if (c.howToGet == HowToGet::FromChest && s->IfCharOpened(c.name) && !s->IfChestCharTapped(index)) {
    s->TapChestChar(index);
    s->SaveSettings();
  }
  _selectedUnitGlobalIndex = index;
  UpdateShopUnits(false);
  // The selection has already moved; this only turns the page, and skips the tween when the tile
  // is on the page in view.
  if (unit->shopGroup != _currentGroupIndex) MoveToGroupIndex(unit->shopGroup, false);
}

// Records every won chest character as seen. Those not yet won are left untapped, so they can
// still be badged later.
void SkinsShopController::MarkAllOpenedChestChars() {
  StatePersister* s = sp();
  if (!s) return;
  for (size_t i = 0; i < s->chars.size(); ++i) {
    const CharInfo& c = s->chars[i];
    if (c.howToGet == HowToGet::FromChest && s->IfCharOpened(c.name) && !s->IfChestCharTapped(int(i)))
      s->TapChestChar(int(i));
  }
  // With this flag off, UpdateShopUnits shows no chest badge at all until it is set again, even
  // for an untapped character.
  s->SetMustShowKlichnikForChar(false);
  s->SaveSettings();
  if (StartUIController* ui = _uiController.Get()) ui->UpdateSkinsNotif();
}
