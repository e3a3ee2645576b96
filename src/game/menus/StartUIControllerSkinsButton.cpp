// The characters button: the current character's icon and the badge that says a
// character waits in the shop, either won from the chest or affordable with coins.
#include <string>

#include "game/menus/StartUIController.h"
#include "game/presentation/MyDebug.h"
#include "game/state/StatePersister.h"

void StartUIController::UpdateSkinButtonAfterSelect() {
  StatePersister* s = sp();
  eng::UiImage* icon = skinBtnIcon.Get();
  if (!s || !icon) return;
  int index = s->CurrentCharIndex();
  if (!s->IsRosterIndex(index)) {
    MyDebug::Log("UI: Current character " + std::to_string(index) + " is not in the roster, showing the first");
    index = 0;
  }
  // Tested again because a roster without an index 0 fails too; the icon then keeps its sprite.
  if (s->IsRosterIndex(index)) icon->sprite = s->chars[size_t(index)].shopSprite;
}

void StartUIController::UpdateSkinsNotif() {
  StatePersister* s = sp();
  if (!s) return;
  bool mustShow = s->MustShowKlichnikForChar();
  bool followed = s->KlichnikShowedForCoins();
  if (mustShow && skinNotifNode) skinNotifNode->SetActive(true);
  // Once this is set, coins no longer light the badge; only mustShow does.
  if (followed) {
    if (!mustShow && skinNotifNode) skinNotifNode->SetActive(false);
    return;
  }
  bool affordable = CanBuyCharsForCoins(s->TotalCoins());
  // mustShow wins: a badge lit above is not turned off because the coins fall short.
  if (!mustShow && skinNotifNode) skinNotifNode->SetActive(affordable);
  _showingKlichnikForCoins = affordable;
}

bool StartUIController::CanBuyCharsForCoins(int coinsNumber) const {
  StatePersister* s = sp();
  if (!s || debugOpenAllChars) return false;
  // Starts at 1, so the first character, which also serves as the fallback icon, never counts
  // here. A price equal to the coins is affordable.
  for (size_t i = 1; i < s->chars.size(); ++i) {
    const CharInfo& c = s->chars[i];
    if (c.howToGet == HowToGet::ForCoins && !c.openedFromStart && !s->IfCharOpened(c.name) &&
        s->PriceOf(int(i)) <= coinsNumber)
      return true;
  }
  return false;
}

bool StartUIController::AffordableBadgeShown() const {
  const eng::GameObject* badge = skinNotifNode.Get();
  // The flag alone is not enough, since the badge may be hidden along with a parent.
  return _showingKlichnikForCoins && badge && badge->activeInHierarchy();
}
