#pragma once
// The two-colour water material, from its five properties:
//   _WhiteColor       the water itself, filling the sprite's rect
//   _BlackColor       the wave pattern's tint; the pattern tiles the rect
//   _YOffset          scrolls the pattern vertically, in units of the rect's height
//   _MaskLiniarColor  a tint fading from the bottom edge to nothing at the top
//   _MaskRadColor     a soft spot in the middle (turned black for the hidden look)
// Each mask's alpha is its strength. The three patterns are made once; a frame only
// tints and copies them. The pool never turns, so the rect is drawn upright.
#include "engine/RenderList.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng::sdl {

class SdlWater {
 public:
  explicit SdlWater(SDL_Renderer* renderer);
  ~SdlWater();
  SdlWater(const SdlWater&) = delete;
  SdlWater& operator=(const SdlWater&) = delete;

  static bool IsWater(const DrawItem& item) { return item.shader == "water"; }
  void Draw(const RenderList& list, const DrawItem& item, int screenWidth, int screenHeight);

  // The pattern repeats this many times over the rect's height.
  static constexpr int kWaveRepeats = 6;

 private:
  void MakeTextures();

  SDL_Renderer* renderer_;
  SDL_Texture* plain_ = nullptr;
  SDL_Texture* waves_ = nullptr;
  SDL_Texture* linear_ = nullptr;
  SDL_Texture* radial_ = nullptr;
};

}  // namespace eng::sdl
