#pragma once
// What the window shows from its first frame until the game scene is up: the pool's
// colour (the one the start screen then keeps) and the logo and title where the start
// screen puts them, in the same face. Made in the scene that is active
// when the window opens (the boot scene), so it goes with that scene.
namespace eng {
class Engine;
}

namespace brinewick {

void ShowLaunchSplash(eng::Engine& engine);

}  // namespace brinewick
