#include "engine/sdl/SdlWater.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/sdl/SdlDraw.h"

namespace eng::sdl {
namespace {

constexpr int kWaveSize = 256;

// White with the given alpha per pixel, into a new texture.
template <class AlphaFn>
SDL_Texture* AlphaTexture(SDL_Renderer* renderer, int w, int h, AlphaFn alpha) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  SDL_LockSurface(s);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) {
      float a = Clamp01(alpha(x, y));
      row[x] = SDL_MapRGBA(s->format, 255, 255, 255, Uint8(a * 255.0f + 0.5f));
    }
  }
  SDL_UnlockSurface(s);
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
  SDL_FreeSurface(s);
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  }
  return t;
}

SDL_Rect ToSdl(Rect r, int screenHeight) {
  int x0 = int(std::floor(r.x)), x1 = int(std::ceil(r.x + r.width));
  int top = int(std::floor(float(screenHeight) - (r.y + r.height))), bottom = int(std::ceil(float(screenHeight) - r.y));
  return {x0, top, x1 - x0, bottom - top};
}

}  // namespace

SdlWater::SdlWater(SDL_Renderer* renderer) : renderer_(renderer) {}

SdlWater::~SdlWater() {
  for (SDL_Texture* t : {plain_, waves_, linear_, radial_})
    if (t) SDL_DestroyTexture(t);
}

void SdlWater::MakeTextures() {
  plain_ = AlphaTexture(renderer_, 4, 4, [](int, int) { return 1.0f; });
  // Soft ripple bands: whole periods across and down, so the tile repeats seamlessly.
  waves_ = AlphaTexture(renderer_, kWaveSize, kWaveSize, [](int x, int y) {
    float u = float(x) / kWaveSize, v = float(y) / kWaveSize;
    float phase = 2 * kPi * (2 * v + 0.08f * std::sin(2 * kPi * u) + 0.04f * std::sin(2 * kPi * 3 * u));
    return (std::sin(phase) - 0.55f) / 0.3f;
  });
  linear_ = AlphaTexture(renderer_, 4, 256, [](int, int y) { return float(y) / 255.0f; });
  radial_ = AlphaTexture(renderer_, 256, 256, [](int x, int y) {
    float dx = (float(x) + 0.5f) / 128.0f - 1, dy = (float(y) + 0.5f) / 128.0f - 1;
    float r = std::sqrt(dx * dx + dy * dy);
    float a = 1 - r;
    return a * a;
  });
}

void SdlWater::Draw(const RenderList& list, const DrawItem& item, int screenWidth, int screenHeight) {
  if (!plain_) MakeTextures();
  if (!plain_ || !waves_ || !linear_ || !radial_) return;
  const float alpha = item.color.a;
  auto tinted = [alpha](Color c) { return Color{c.r, c.g, c.b, c.a * alpha}; };
  const Rect bounds = item.Bounds();
  const SDL_Rect dst = ToSdl(bounds, screenHeight);

  SetTint(plain_, tinted(list.MaterialColor(item, "_WhiteColor")));
  SDL_RenderCopy(renderer_, plain_, nullptr, &dst);

  // Waves: tiles of the pattern, clipped to the rect and to the screen.
  SDL_Rect screen{0, 0, screenWidth, screenHeight};
  SDL_Rect clip;
  if (!SDL_IntersectRect(&dst, &screen, &clip)) return;
  // Whole pixels per tile: fractional edges would blend twice and show seams.
  const int tile = std::max(8, int(std::lround(item.size.y / kWaveRepeats)));
  const int offset = int(std::lround(std::fmod(list.MaterialFloat(item, "_YOffset") * item.size.y, float(tile))));
  SetTint(waves_, tinted(list.MaterialColor(item, "_BlackColor", Color::Black())));
  SDL_RenderSetClipRect(renderer_, &clip);
  // A growing offset moves the pattern down the screen.
  int start = dst.y + offset;
  while (start > dst.y) start -= tile;
  for (int y = start; y < dst.y + dst.h; y += tile) {
    if (y + tile < clip.y || y > clip.y + clip.h) continue;
    for (int x = dst.x; x < dst.x + dst.w; x += tile) {
      if (x + tile < clip.x || x > clip.x + clip.w) continue;
      SDL_Rect t{x, y, tile, tile};
      SDL_RenderCopy(renderer_, waves_, nullptr, &t);
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);

  SetTint(linear_, tinted(list.MaterialColor(item, "_MaskLiniarColor", Color::Clear())));
  SDL_RenderCopy(renderer_, linear_, nullptr, &dst);
  SetTint(radial_, tinted(list.MaterialColor(item, "_MaskRadColor", Color::Clear())));
  SDL_RenderCopy(renderer_, radial_, nullptr, &dst);
}

}  // namespace eng::sdl
