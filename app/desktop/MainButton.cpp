#include "desktop/MainButton.h"

#include "desktop/QuitDialog.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiButton.h"
#include "session/UiPress.h"

namespace brinewick {

// Each panel's one thing to do, then the screens' Play. Only the panel on top has its
// button uncovered, so the order only matters between buttons of one panel.
static constexpr const char* kMainButtons[] = {
    QuitDialog::kQuitButton,
    "AdCloseButton",  // the video card, once it may be closed
    "ReviveVideoButton",
    "ReviveCoinsButton",
    "ChestClaimButton",
    "ChestContinueButton",
    "ChestNoVideoButton",
    "WatchVideoButton",  // the coins panel
    "ShopBuyButton",
    "ShopVideoButton",
    "ShopSelectButton",
    "ShopCloseButton",  // a character in use already: nothing else to do there
    "SettingsCloseButton",
    "LeaderboardCloseButton",
    "PlayButton",
};

eng::UiButton* FindMainButton(eng::Engine& engine) {
  for (const char* name : kMainButtons)
    if (CheckPress(engine, name).ok())
      if (eng::GameObject* obj = engine.Find(name)) return obj->GetComponent<eng::UiButton>();
  return nullptr;
}

bool PressMainButton(eng::Engine& engine) {
  eng::UiButton* button = FindMainButton(engine);
  return button && PressButton(engine, *button);
}

}  // namespace brinewick
