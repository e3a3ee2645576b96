#pragma once
// For SDL's software renderer: big textures drawn at one size frame after frame (a
// full-screen backdrop from a larger raster) get a copy stretched once to that size, so
// each frame copies it unscaled. A stretched blended copy of a 1080x1920 backdrop cost
// 19 ms a frame there; the unscaled one a few. A size must hold for two frames first, so
// a backdrop growing into place is not stretched anew every frame; copies unused for a
// while are let go. An opaque copy drawn with an opaque tint is copied without blending.
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace eng::sdl {

class SdlRendererScaled {
 public:
  explicit SdlRendererScaled(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SdlRendererScaled();
  SdlRendererScaled(const SdlRendererScaled&) = delete;
  SdlRendererScaled& operator=(const SdlRendererScaled&) = delete;

  // The texture to draw source with at w x h pixels: a copy stretched to that size, or
  // source itself (small, already that size, not yet held for two frames, or no targets).
  // blended: the copy is drawn with a tint alpha below 1.
  SDL_Texture* For(SDL_Texture* source, int w, int h, bool blended);
  // Once a frame, after drawing.
  void EndFrame();

 private:
  struct Copy {
    SDL_Texture* source = nullptr;
    int w = 0, h = 0;
    SDL_Texture* scaled = nullptr;  // nullptr: seen once, not made yet
    long lastFrame = 0;
    bool opaque = false;  // every pixel of the copy
  };

  // While the copy is the target: whether every pixel is opaque.
  bool AllOpaque(int w, int h);
  SDL_Texture* Drawn(const Copy& c, bool blended);

  SDL_Renderer* renderer_;
  std::vector<Copy> copies_;
  long frame_ = 0;
  bool noTargets_ = false;
};

}  // namespace eng::sdl
