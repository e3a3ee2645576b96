#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace scenes {

struct GameSceneParts;

// "ReplayButton" on the end-of-run screen: plays the run just finished.
void BuildEndScreenReplayButton(eng::Scene& scene, GameSceneParts& parts);
// "LeaderboardReplayButton" on the board's panel: plays the player's best run.
void BuildBoardReplayButton(eng::Scene& scene, eng::GameObject* panel);

}  // namespace scenes
