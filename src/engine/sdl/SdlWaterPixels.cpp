#include "engine/sdl/SdlWaterPixels.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng::sdl {
namespace {

uint8_t Byte(float v) { return uint8_t(Clamp01(v) * 255.0f + 0.5f); }

// a * b / 255, rounded, for bytes.
inline int Mul(int a, int b) {
  const int t = a * b + 128;
  return (t + (t >> 8)) >> 8;
}

// A byte channel blended toward to by weight w (0..255), as SDL's blend does.
inline int Mix(int from, int to, int w) { return (to * w + from * (255 - w) + 127) / 255; }

}  // namespace

SdlWaterPixels::~SdlWaterPixels() {
  if (texture_) SDL_DestroyTexture(texture_);
}

float SdlWaterPixels::WaveAlpha(float u, float v) {
  const float phase = 2 * kPi * (2 * v + 0.08f * std::sin(2 * kPi * u) + 0.04f * std::sin(2 * kPi * 3 * u));
  return Clamp01((std::sin(phase) - 0.55f) / 0.3f);
}

bool SdlWaterPixels::MakeTexture(int w, int h) {
  if (texture_ && texW_ == w && texH_ == h) return true;
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  composed_ = false;
  if (!texture_) return false;
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  texW_ = w, texH_ = h;
  return true;
}

void SdlWaterPixels::MakeMasks(const Shape& s) {
  const int tile = s.tile;
  wave_.resize(size_t(tile) * size_t(tile));
  for (int ty = 0; ty < tile; ++ty)
    for (int tx = 0; tx < tile; ++tx)
      wave_[size_t(ty * tile + tx)] = Byte(WaveAlpha((float(tx) + 0.5f) / float(tile), (float(ty) + 0.5f) / float(tile)));
  // The linear mask: nothing at the rect's top, full at its bottom.
  linear_.resize(size_t(s.clipH));
  for (int y = 0; y < s.clipH; ++y)
    linear_[size_t(y)] = Byte((float(s.clipY + y - s.y) + 0.5f) / float(std::max(1, s.h)));
  // The radial spot: (1 - r)^2 over the ellipse centred on the rect, spotW across.
  radial_.assign(size_t(s.clipW) * size_t(s.clipH), 0);
  const float cx = float(s.x) + float(s.w) / 2, cy = float(s.y) + float(s.h) / 2;
  const float rx = float(std::max(1, s.spotW)) / 2, ry = float(std::max(1, s.h)) / 2;
  for (int y = 0; y < s.clipH; ++y) {
    const float dy = (float(s.clipY + y) + 0.5f - cy) / ry;
    uint8_t* row = &radial_[size_t(y) * size_t(s.clipW)];
    for (int x = 0; x < s.clipW; ++x) {
      const float dx = (float(s.clipX + x) + 0.5f - cx) / rx;
      const float a = 1 - std::sqrt(dx * dx + dy * dy);
      if (a > 0) row[x] = Byte(a * a);
    }
  }
  row_.resize(size_t(tile));
  masksFor_ = s;
}

void SdlWaterPixels::Compose(const Shape& s, const Color (&tints)[4], uint32_t* pixels, int pitch) {
  uint8_t c[4][4];  // r, g, b, a of each layer
  for (int i = 0; i < 4; ++i) c[i][0] = Byte(tints[i].r), c[i][1] = Byte(tints[i].g), c[i][2] = Byte(tints[i].b), c[i][3] = Byte(tints[i].a);
  const int tile = s.tile;
  // A growing offset moves the pattern down the screen: tile rows start here.
  int start = s.y + s.offset;
  while (start > s.y) start -= tile;
  const int firstColumn = ((s.clipX - s.x) % tile + tile) % tile;
  for (int y = 0; y < s.clipH; ++y) {
    const int ty = ((s.clipY + y - start) % tile + tile) % tile;
    const int lin = Mul(linear_[size_t(y)], c[2][3]);
    const uint8_t* wave = &wave_[size_t(ty) * size_t(tile)];
    // The water, its waves and the linear mask depend on the row and the tile column only.
    for (int tx = 0; tx < tile; ++tx) {
      const int w = Mul(wave[tx], c[1][3]);
      int rgb[3];
      for (int k = 0; k < 3; ++k) rgb[k] = Mix(Mix(c[0][k], c[1][k], w), c[2][k], lin);
      row_[size_t(tx)] = uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | uint32_t(rgb[2]);
    }
    uint32_t* out = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) + size_t(y) * size_t(pitch));
    const uint8_t* spot = &radial_[size_t(y) * size_t(s.clipW)];
    const int a3 = c[3][3];
    const int r3 = c[3][0], g3 = c[3][1], b3 = c[3][2];
    int tx = firstColumn;
    for (int x = 0; x < s.clipW; ++x) {
      uint32_t p = row_[size_t(tx)];
      if (++tx == tile) tx = 0;
      const int m = a3 ? Mul(spot[x], a3) : 0;
      if (m) {
        const int r = Mix(int(p >> 16 & 255), r3, m), g = Mix(int(p >> 8 & 255), g3, m), b = Mix(int(p & 255), b3, m);
        p = uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
      }
      out[x] = 0xFF000000u | p;
    }
  }
}

bool SdlWaterPixels::Draw(const Shape& shape, const Color (&tints)[4]) {
  if (failed_ || shape.clipW <= 0 || shape.clipH <= 0 || shape.tile <= 0) return false;
  if (!MakeTexture(shape.screenW, shape.screenH)) {
    failed_ = true;
    return false;
  }
  uint8_t bytes[4][4];
  for (int i = 0; i < 4; ++i)
    bytes[i][0] = Byte(tints[i].r), bytes[i][1] = Byte(tints[i].g), bytes[i][2] = Byte(tints[i].b), bytes[i][3] = Byte(tints[i].a);
  const SDL_Rect part{shape.clipX, shape.clipY, shape.clipW, shape.clipH};
  if (!composed_ || !(shape == shape_) || std::memcmp(bytes, tints_, sizeof bytes) != 0) {
    Shape masks = shape;
    masks.offset = 0;  // the scroll moves the waves, not the masks' shapes
    if (!(masksFor_ == masks) || radial_.empty()) MakeMasks(masks);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, &part, &pixels, &pitch) != 0) {
      failed_ = true;
      return false;
    }
    Compose(shape, tints, static_cast<uint32_t*>(pixels), pitch);
    SDL_UnlockTexture(texture_);
    shape_ = shape;
    std::memcpy(tints_, bytes, sizeof bytes);
    composed_ = true;
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderCopy(renderer_, texture_, &part, &part);
  return true;
}

}  // namespace eng::sdl
