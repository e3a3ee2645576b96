#pragma once
// The game scene is built in passes, each in its own file: the camera and the
// background, the field (game manager, character, gates, coins, sharks), the other field
// objects, the ghost, the front-end, the shop, then settings, sharing and revive. Each pass fills
// its part here and may read what the earlier passes built; the game scene builder
// wires the remaining references across passes.
namespace eng {
class Camera;
class GameObject;
class Scene;
}
class BGController;
class MainGameManager;
class StartUIController;

namespace scenes {

struct GameSceneParts {
  // camera and background
  eng::Camera* camera = nullptr;
  BGController* background = nullptr;
  // field
  MainGameManager* gameManager = nullptr;
  eng::GameObject* fieldRoot = nullptr;
  // front-end
  StartUIController* frontEnd = nullptr;
  eng::GameObject* uiCanvas = nullptr;  // the screen canvas later panels join
};

void BuildBackground(eng::Scene& scene, GameSceneParts& parts);
void BuildField(eng::Scene& scene, GameSceneParts& parts);
void BuildFieldObjects(eng::Scene& scene, GameSceneParts& parts);
void BuildGhost(eng::Scene& scene, GameSceneParts& parts);
void BuildFrontEnd(eng::Scene& scene, GameSceneParts& parts);
void BuildShop(eng::Scene& scene, GameSceneParts& parts);
void BuildSettingsAndSharing(eng::Scene& scene, GameSceneParts& parts);

}  // namespace scenes
