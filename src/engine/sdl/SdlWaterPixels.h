#pragma once
// Opaque water composed on the CPU, for SDL's software renderer: the same four layers as
// SdlWater's (the water colour, the wave tiles, the linear mask, the radial spot) worked
// out per pixel into a streaming texture of the screen's size. Drawing the layers there
// took 32 ms a frame at 1080x1920 while the water changed (a colour tween after every
// run, the intro's scroll) and 100 ms the first time; this costs a few ms, and nothing
// when nothing changed. The masks' shapes are worked out once per size; a frame only
// mixes colours, in a few row bands on as many threads.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng::sdl {

class SdlWaterPixels {
 public:
  struct Shape {
    int x = 0, y = 0, w = 0, h = 0;                  // the rect, in SDL's y-down pixels
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;  // the rect on the screen
    int screenW = 0, screenH = 0, tile = 0, offset = 0;
    int spotW = 0;
    bool operator==(const Shape&) const = default;
  };

  explicit SdlWaterPixels(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SdlWaterPixels();
  SdlWaterPixels(const SdlWaterPixels&) = delete;
  SdlWaterPixels& operator=(const SdlWaterPixels&) = delete;

  // Composes the water (only when shape or tints changed since the last call) and copies
  // it to the screen; water that changed is composed straight into the screen where it can
  // be, and into the texture on the first frame it holds still. tints: plain (opaque), waves, linear mask, radial mask. False when
  // no texture could be made: the caller draws the layers itself.
  bool Draw(const Shape& shape, const Color (&tints)[4]);
  // Makes the screen-sized texture ahead, on a frame with time to spare (5 ms at
  // 1080x1920, on the frame that first shows the water otherwise).
  void Warm(int screenW, int screenH) {
    if (!failed_) failed_ = !MakeTexture(screenW, screenH);
  }

  // The wave pattern's strength at (u, v) of a tile, both 0..1: soft ripple bands with
  // whole periods across and down, so the tile repeats seamlessly.
  static float WaveAlpha(float u, float v);

 private:
  bool MakeTexture(int w, int h);
  void MakeMasks(const Shape& shape);
  void Compose(const Shape& shape, const Color (&tints)[4], uint32_t* pixels, int pitch);

  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  int texW_ = 0, texH_ = 0;
  uint32_t top_ = 0xFF000000u;  // the texture's alpha byte: none in the screen's XRGB
  bool failed_ = false;
  bool composed_ = false;   // shape_ and tints_ were composed, into the screen or the texture
  bool inTexture_ = false;  // ... into the texture
  Shape shape_, masksFor_;
  uint8_t tints_[4][4] = {};
  std::vector<uint8_t> wave_;    // tile x tile
  std::vector<uint8_t> linear_;  // per row of the rect
  std::vector<uint8_t> radial_;  // per pixel of the rect
};

}  // namespace eng::sdl
