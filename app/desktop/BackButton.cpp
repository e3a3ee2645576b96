#include "desktop/BackButton.h"

#include "session/Session.h"
#include "session/UiPress.h"
#include "game/gameplay/Toolbox.h"
#include "game/state/StatePersister.h"

namespace brinewick {

// Topmost first: the video card over everything, then the panels over the menus.
static constexpr const char* kCloseButtons[] = {
    "AdCloseButton",     "ReviveNoThanksButton", "ShopCloseButton", "SettingsCloseButton",
    "ChestCloseButton",  "CoinsCloseButton",     "LeaderboardCloseButton",
};

bool HandleBack(Session& session) {
  eng::Engine& engine = session.engine();
  for (const char* name : kCloseButtons)
    if (CheckPress(engine, name).ok()) return Press(engine, name);
  Toolbox* tb = Toolbox::Instance();
  StatePersister* sp = tb ? tb->statePersister.Get() : nullptr;
  // During a run the key does nothing rather than dropping the player out of the game.
  return sp && sp->gameState == Constants::GameState::GameRunning;
}

}  // namespace brinewick
