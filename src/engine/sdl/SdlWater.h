#pragma once
// The two-colour water material, from its five properties:
//   _WhiteColor       the water itself, filling the sprite's rect
//   _BlackColor       the wave pattern's tint; the pattern tiles the rect
//   _YOffset          scrolls the pattern vertically, in units of the rect's height
//   _MaskLiniarColor  a tint fading from the bottom edge to nothing at the top
//   _MaskRadColor     a soft spot in the middle (turned black for the hidden look)
//   _MaskRadAspect    the spot's width over its height; 0 or missing: the rect's shape
// Each mask's alpha is its strength. The three patterns are made once; a frame only
// tints and copies them. The pool never turns, so the rect is drawn upright.
// Opaque water that looks the same two frames running is composed once into a texture
// the size of the screen and copied from there: four full-screen layers were most of
// what a frame cost the GPU (or llvmpipe). Any change of colour, scroll or size draws
// the layers again: at half size while the water keeps changing (a colour tween after
// every run, the intro's scroll), full size once it holds still. On SDL's software
// renderer opaque water is worked out per pixel instead (SdlWaterPixels): the same look,
// a few ms for a changed frame, one copy for a still one.
#include <array>

#include "engine/render/RenderList.h"
#include "engine/sdl/SdlWaterPixels.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng::sdl {

class SdlWater {
 public:
  // scalesSlowly: the renderer stretches textures on the CPU (SDL's software renderer);
  // the layers are then stretched once per size and copied unscaled, the same pixels for
  // a fraction of the time.
  explicit SdlWater(SDL_Renderer* renderer, bool scalesSlowly = false);
  ~SdlWater();
  SdlWater(const SdlWater&) = delete;
  SdlWater& operator=(const SdlWater&) = delete;

  static bool IsWater(const DrawItem& item) { return item.shader == "water"; }
  void Draw(const RenderList& list, const DrawItem& item, int screenWidth, int screenHeight);
  // Where the water is opaque over every pixel of the screen and worked out per pixel,
  // draws it (copied, not blended) and says true: what was on the screen before does
  // not matter, so it need not be cleared. False: nothing drawn.
  bool DrawOverWholeScreen(const RenderList& list, const DrawItem& item, int screenWidth, int screenHeight);
  // Opaque over every pixel of the screen: whichever way Draw takes, nothing under it shows.
  bool HidesTheScreen(const RenderList& list, const DrawItem& item, int screenWidth, int screenHeight);
  // What the water's first frame at this screen size would make, made now.
  void Warm(int screenWidth, int screenHeight) {
    if (scalesSlowly_) pixels_.Warm(screenWidth, screenHeight);
  }

  // The pattern repeats this many times over the rect's height.
  static constexpr int kWaveRepeats = 6;

 private:
  // Everything the layers are drawn from; equal keys draw equal pixels.
  struct Layers {
    int x = 0, y = 0, w = 0, h = 0;                  // the rect, in SDL's y-down pixels
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;  // the rect on the screen
    int screenW = 0, screenH = 0, tile = 0, offset = 0;
    int spotW = 0;  // the soft spot's width, centred on the rect
    std::array<Color, 4> tints;  // plain, waves, linear mask, radial mask
    bool operator==(const Layers&) const = default;
  };

  struct Stretched {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
  };

  Layers LayersOf(const RenderList& list, const DrawItem& item, int screenWidth, int screenHeight, bool& onScreen);
  bool DrawPixels(const Layers& layers);
  // Opaque and over the whole screen.
  static bool Covers(const Layers& layers, bool onScreen);
  void MakeTextures();
  // full: drawn at the screen's own scale, where stretched copies hold.
  void Compose(const Layers& layers, bool full = true);
  // The source stretched to w x h, made again only when the size changes; the source
  // itself when that fails.
  SDL_Texture* StretchedTo(SDL_Texture* source, int w, int h, Stretched& slot);
  bool ComposeIntoCache(const Layers& layers);
  void CopyCache(const Layers& layers);
  bool ComposeIntoHalf(const Layers& layers);
  void CopyHalf(const Layers& layers);

  SDL_Renderer* renderer_;
  bool scalesSlowly_;
  SdlWaterPixels pixels_;
  Stretched wavesAt_, linearAt_, radialAt_;
  SDL_Texture* plain_ = nullptr;
  SDL_Texture* waves_ = nullptr;
  SDL_Texture* linear_ = nullptr;
  SDL_Texture* radial_ = nullptr;
  SDL_Texture* cache_ = nullptr;
  int cacheW_ = 0, cacheH_ = 0;
  SDL_Texture* half_ = nullptr;  // the layers at half size, while they change
  int halfW_ = 0, halfH_ = 0;
  bool cached_ = false;
  bool noTargets_ = false;
  Layers cacheKey_, lastKey_;
};

}  // namespace eng::sdl
