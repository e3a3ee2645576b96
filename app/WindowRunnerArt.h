#pragma once
// The art a scene can show, rasterised on workers as soon as the scene is up: panels that
// open later (the end screen, the chest, the shop) then find their sprites ready instead
// of rasterising them on the frame that shows them (40-100 ms at 1080x1920).
namespace eng {
class Engine;
namespace sdl {
class SdlTextures;
}
}  // namespace eng

namespace brinewick {

// Every sprite of every object, shown or not, at the largest size the scene lays it out at;
// the shop's character icons in grey too.
void PrepareSceneArt(eng::Engine& engine, eng::sdl::SdlTextures& textures);

}  // namespace brinewick
