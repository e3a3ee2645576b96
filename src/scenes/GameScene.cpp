/*
 * Assembles the game scene by running the build passes in order over one shared parts record, then
 * links the game manager to the front-end.
 */
#include "engine/core/Engine.h"
#include "game/gameplay/MainGameManager.h"
#include "game/menus/StartUIController.h"
#include "scenes/GameSceneParts.h"
#include "scenes/ReplayButtonsBuilder.h"
#include "scenes/Scenes.h"

namespace scenes {

void BuildGameScene(eng::Scene& scene) {
  GameSceneParts parts;
  BuildBackground(scene, parts);
  BuildField(scene, parts);
  BuildFieldObjects(scene, parts);
  // Needs the field root and game manager in parts; without them it adds nothing.
  BuildGhost(scene, parts);
  BuildFrontEnd(scene, parts);
  BuildShop(scene, parts);
  BuildSettingsAndSharing(scene, parts);
  BuildEndScreenReplayButton(scene, parts);
  // The field was built before the front-end existed.
  if (parts.gameManager) parts.gameManager->_uiController = parts.frontEnd;
}

}  // namespace scenes
