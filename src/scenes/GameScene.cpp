#include "engine/Engine.h"
#include "scenes/GameSceneParts.h"
#include "scenes/Scenes.h"

namespace scenes {

void BuildGameScene(eng::Scene& scene) {
  GameSceneParts parts;
  BuildBackground(scene, parts);
  BuildField(scene, parts);
  BuildFieldObjects(scene, parts);
  BuildFrontEnd(scene, parts);
}

}  // namespace scenes
