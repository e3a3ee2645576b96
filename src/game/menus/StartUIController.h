#pragma once
// The front-end: logo, start screen, menu buttons, end-of-run screen, coins panel,
// counting labels and flying rewards, and the free gift and prize chest.
// (The game manager relies on the members below; the front-end adds the rest.)
#include "engine/Component.h"

class StartUIController : public eng::Component {
 public:
  bool tapticSupported = true;

  void ShowChestAfterGame();
  void ShowEndGameNode(int colorIndex, bool storyVictory);
  void ShowUI();
};
