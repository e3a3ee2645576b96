#pragma once
// Images filled round their centre (a timer ring, a cooldown). On the OpenGL renderer
// the visible sector is a small triangle fan; the software renderer is too slow for
// geometry, so there the sprite is copied through a sector mask into a texture of its
// own, redone only when the fill moves by a step.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderList.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace eng::sdl {

// Where a direction from the centre (y up) falls along the sweep: 0 at the origin side,
// growing in the fill's direction, below 1.
float SweepFraction(Vec2 direction, int fillOrigin, bool clockwise);

class SdlRadialFill {
 public:
  static constexpr int kSoftwareSteps = 128;

  SdlRadialFill(SDL_Renderer* renderer, bool geometry);
  ~SdlRadialFill();
  SdlRadialFill(const SdlRadialFill&) = delete;
  SdlRadialFill& operator=(const SdlRadialFill&) = delete;

  // texture: the sprite's texture (GL); pixels: its pixels, nullptr for a plain white
  // image (software). center/size/rotation as in the item, possibly fitted to aspect.
  void Draw(const DrawItem& item, SDL_Texture* texture, SDL_Surface* pixels, Vec2 center, Vec2 size,
            int screenHeight);

 private:
  struct Masked {
    const SDL_Surface* source = nullptr;
    int origin = 0;
    bool clockwise = true;
    SDL_Texture* texture = nullptr;
    std::vector<uint16_t> fractions;  // per texel, of the sweep, in 1/65535
    int step = -1;
  };
  void DrawGeometry(const DrawItem& item, SDL_Texture* texture, Vec2 center, Vec2 size, int screenHeight);
  void DrawMasked(const DrawItem& item, SDL_Surface* pixels, Vec2 center, Vec2 size, int screenHeight);
  Masked* MaskFor(SDL_Surface* source, int origin, bool clockwise);

  SDL_Renderer* renderer_;
  bool geometry_;
  SDL_Surface* white_ = nullptr;
  std::vector<Masked> masked_;
};

}  // namespace eng::sdl
