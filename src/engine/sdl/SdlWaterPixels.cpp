#include "engine/core/WorkQueue.h"
#include "engine/sdl/SdlWaterPixels.h"
#include "engine/sdl/SdlBlendFill.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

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

// One channel of a packed pixel blended toward c by m (0..255).
inline uint32_t Toward(uint32_t p, int shift, uint32_t c, uint32_t m) {
  uint32_t v = (p >> shift & 255) * (255 - m) + c * m + 128;
  return ((v + (v >> 8)) >> 8) << shift;
}

// out[x] = in[x] blended toward colour (r, g, b) by weight[x] * scale / 255 (weight
// nullptr: by scale alone). Straight-line code over plain arrays, so the compiler runs
// several pixels at once.
void BlendToward(const uint32_t* __restrict in, uint32_t* __restrict out, int n, const uint8_t* __restrict weight,
                 uint32_t scale, uint32_t r, uint32_t g, uint32_t b, uint32_t top) {
  for (int x = 0; x < n; ++x) {
    uint32_t m = scale;
    if (weight) {
      m = uint32_t(weight[x]) * scale + 128;
      m = (m + (m >> 8)) >> 8;
    }
    const uint32_t p = in[x];
    out[x] = top | Toward(p, 16, r, m) | Toward(p, 8, g, m) | Toward(p, 0, b, m);
  }
}

// fn(first, end) over rows 0..rows, in a few bands at once: a changed frame is 2M pixels
// at 1080x1920, too many for one core inside a frame.
template <class Fn>
void ForRowBands(int rows, Fn fn) {
  const int bands = eng::kBuildHasThreads ? std::clamp(int(std::thread::hardware_concurrency()), 1, 4) : 1;
  if (bands == 1 || rows < 64) {
    fn(0, rows);
    return;
  }
  std::thread helpers[3];
  const int per = (rows + bands - 1) / bands;
  for (int b = 1; b < bands; ++b)
    helpers[b - 1] = std::thread(fn, std::min(rows, b * per), std::min(rows, (b + 1) * per));
  fn(0, std::min(rows, per));
  for (int b = 1; b < bands; ++b) helpers[b - 1].join();
}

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
  // In the screen's own format where that is XRGB: SDL then copies the texture with a
  // plain memory copy, not pixel by pixel dropping the alpha (0.4 ms at 1080x1920).
  // Its top byte stays 0, as that copy left it.
  Uint32 format = SDL_PIXELFORMAT_ARGB8888;
  if (SDL_Window* window = SDL_RenderGetWindow(renderer_); window && !SDL_GetRenderTarget(renderer_))
    if (SDL_Surface* screen = SDL_GetWindowSurface(window); screen && screen->format->format == SDL_PIXELFORMAT_RGB888)
      format = SDL_PIXELFORMAT_RGB888;
  top_ = format == SDL_PIXELFORMAT_RGB888 ? 0 : 0xFF000000u;
  texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, w, h);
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
  // The masks over the whole rect, so a rect that only moves (a shaken camera) keeps them.
  // The linear mask: nothing at the rect's top, full at its bottom.
  linear_.resize(size_t(s.h));
  for (int y = 0; y < s.h; ++y) linear_[size_t(y)] = Byte((float(y) + 0.5f) / float(std::max(1, s.h)));
  // The radial spot: (1 - r)^2 over the ellipse centred on the rect, spotW across. It is
  // symmetric both ways: the top half's rows are worked out and mirrored down, each from
  // its left half mirrored right (a new size costs a frame: 7 ms at 1188x2112 before).
  const int w = std::max(1, s.w), h = std::max(1, s.h);
  radial_.assign(size_t(w) * size_t(h), 0);
  const float cx = float(w) / 2, cy = float(h) / 2;
  const float rx = float(std::max(1, s.spotW)) / 2, ry = float(h) / 2;
  ForRowBands((h + 1) / 2, [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      const float dy = (float(y) + 0.5f - cy) / ry;
      uint8_t* row = &radial_[size_t(y) * size_t(w)];
      for (int x = 0; x < (w + 1) / 2; ++x) {
        const float dx = (float(x) + 0.5f - cx) / rx;
        const float a = 1 - std::sqrt(dx * dx + dy * dy);
        if (a > 0) row[x] = row[w - 1 - x] = Byte(a * a);
      }
      if (h - 1 - y != y) std::memcpy(&radial_[size_t(h - 1 - y) * size_t(w)], row, size_t(w));
    }
  });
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
  // The water and its waves, one tile, for this frame's colours.
  std::vector<uint32_t> base(wave_.size());
  for (size_t i = 0; i < wave_.size(); ++i) {
    const int w = Mul(wave_[i], c[1][3]);
    base[i] = top_ | uint32_t(Mix(c[0][0], c[1][0], w)) << 16 | uint32_t(Mix(c[0][1], c[1][1], w)) << 8 |
              uint32_t(Mix(c[0][2], c[1][2], w));
  }
  ForRowBands(s.clipH, [&](int first, int end) {
    std::vector<uint32_t> pattern(static_cast<size_t>(tile));
    std::vector<uint32_t> line(static_cast<size_t>(s.clipW));
    for (int y = first; y < end; ++y) {
      const int ty = ((s.clipY + y - start) % tile + tile) % tile;
      // The linear mask depends on the row only: one tile's width of it, then repeated.
      BlendToward(&base[size_t(ty) * size_t(tile)], pattern.data(), tile, nullptr,
                  uint32_t(Mul(linear_[size_t(s.clipY - s.y + y)], c[2][3])),
                  c[2][0], c[2][1], c[2][2], top_);
      uint32_t* out = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) + size_t(y) * size_t(pitch));
      uint32_t* row = c[3][3] ? line.data() : out;  // without the spot, straight to the texture
      for (int x = 0, tx = firstColumn; x < s.clipW;) {
        const int n = std::min(tile - tx, s.clipW - x);
        std::memcpy(&row[x], &pattern[size_t(tx)], size_t(n) * sizeof(uint32_t));
        x += n, tx = 0;
      }
      if (c[3][3])
        BlendToward(line.data(), out, s.clipW, &radial_[size_t(s.clipY - s.y + y) * size_t(s.w) + size_t(s.clipX - s.x)],
                    c[3][3], c[3][0], c[3][1], c[3][2], top_);
    }
  });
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
  const bool same = composed_ && shape == shape_ && std::memcmp(bytes, tints_, sizeof bytes) == 0;
  if (!same || !inTexture_) {
    // The masks' shapes follow the rect's size and the tile, not its place or the scroll.
    Shape masks;
    masks.w = shape.w, masks.h = shape.h, masks.tile = shape.tile, masks.spotW = shape.spotW;
    if (!(masksFor_ == masks) || radial_.empty()) MakeMasks(masks);
  }
  // Water that changed goes straight into the screen (in the texture, it would be copied
  // there at once: 8 MB at 1080x1920); the texture gets it once it holds still.
  if (SDL_Surface* screen = top_ == 0 && !same ? SoftwareScreen(renderer_) : nullptr;
      screen && screen->w >= part.x + part.w && screen->h >= part.y + part.h && SDL_RenderFlush(renderer_) == 0) {
    Compose(shape, tints,
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(screen->pixels) + size_t(part.y) * size_t(screen->pitch)) +
                part.x,
            screen->pitch);
    shape_ = shape;
    std::memcpy(tints_, bytes, sizeof bytes);
    composed_ = true;
    inTexture_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);  // as the copy leaves it
    return true;
  }
  if (!same || !inTexture_) {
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
    inTexture_ = true;
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderCopy(renderer_, texture_, &part, &part);
  return true;
}

}  // namespace eng::sdl
