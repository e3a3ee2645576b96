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

// Every sprite of every object, shown or not, at the largest size the scene lays it out at,
// with the looks its animator gives it and the art of what the field spawns; the shop's
// character icons in grey too, its big picture of the character playing, and the chest's
// possible character prizes. What is on screen goes to the workers first; shownOnly: only
// that (a scene's first frame, drawn before its Start runs; the rest follows a frame
// later, once Start has fitted the camera and shown the scene's first screen).
void PrepareSceneArt(eng::Engine& engine, eng::sdl::SdlTextures& textures, bool shownOnly);

}  // namespace brinewick
