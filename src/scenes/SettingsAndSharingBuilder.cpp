#include "scenes/GameSceneParts.h"

namespace scenes {

// Filled in by the change that builds this part of the scene.
void BuildSettingsAndSharing(eng::Scene&, GameSceneParts&) {}

}  // namespace scenes
