#pragma once
// The game's scenes, registered with an engine by name.
namespace eng {
class Engine;
class Scene;
}

namespace scenes {

constexpr const char* kBootScene = "Boot";
constexpr const char* kGameScene = "Game";
// The one face of every label, number, button, banner, dialog and toast (Comfortaa Bold).
constexpr const char* kDisplayFont = "display";

void RegisterScenes(eng::Engine& engine);
void BuildBootScene(eng::Scene& scene);
void BuildGameScene(eng::Scene& scene);
// The video card and the leaderboard screen, above everything, kept across scenes.
void BuildPlatformScreens(eng::Scene& scene);

}  // namespace scenes
