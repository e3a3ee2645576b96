/*
 * Paints a water rectangle as four tinted layers in a fixed order: a plain base, repeating wave
 * tiles, a vertical gradient and a radial spot. LayersOf turns a draw item into whole-pixel
 * geometry and tints, and that one value drives both the drawing and the comparison between
 * frames. Draw first tries the CPU pixel path where scaling is slow. Otherwise it picks between a
 * kept full-size copy for still water, a half-size pass for changing water and direct layers. Once
 * a render target has failed, the shared noTargets_ flag turns off both offscreen copies and the
 * stretched patterns.
 */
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
    // Rows are found through pitch, which counts bytes and may exceed w * 4, so the pixels cannot
    // be walked as one continuous array.
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) {
      // Clamping comes before the cast because a value outside 0..1 would not fit a byte. Adding
      // 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
      float a = Clamp01(alpha(x, y));
      row[x] = SDL_MapRGBA(s->format, 255, 255, 255, Uint8(a * 255.0f + 0.5f));
    }
  }
  SDL_UnlockSurface(s);
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
  // The texture holds its own copy of the pixels, so the surface is freed whether or not the
  // texture was made.
  SDL_FreeSurface(s);
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  }
  return t;
}

// Flips a rect measured from the bottom of the screen into SDL's top-down pixels, rounding outward
// so that partly covered pixels are included. With screenHeight 100, y 10.5 and height 20.2, top
// is floor(69.3) = 69 and bottom is ceil(89.5) = 90, so the result is 21 pixels high.
SDL_Rect ToSdl(Rect r, int screenHeight) {
  int x0 = int(std::floor(r.x)), x1 = int(std::ceil(r.x + r.width));
  int top = int(std::floor(float(screenHeight) - (r.y + r.height))), bottom = int(std::ceil(float(screenHeight) - r.y));
  return {x0, top, x1 - x0, bottom - top};
}

}  // namespace

SdlWater::SdlWater(SDL_Renderer* renderer, bool scalesSlowly)
    : renderer_(renderer), scalesSlowly_(scalesSlowly), pixels_(renderer) {}

// SDL destroys a renderer's textures along with it, so this object has to go before its renderer.
SdlWater::~SdlWater() {
  for (SDL_Texture* t : {plain_, waves_, linear_, radial_, cache_, half_, wavesAt_.texture, linearAt_.texture,
                         radialAt_.texture})
    if (t) SDL_DestroyTexture(t);
}

// Returns the pattern already scaled to w x h, so later frames copy it 1:1. Each slot remembers
// one size and is rebuilt when that changes. Every failure falls back to the source, which draws
// the same pattern with a stretch. The slot owns its texture; callers only borrow it.
SDL_Texture* SdlWater::StretchedTo(SDL_Texture* source, int w, int h, Stretched& slot) {
  if (!scalesSlowly_ || noTargets_ || w <= 0 || h <= 0) return source;
  if (slot.texture && slot.w == w && slot.h == h) return slot.texture;
  if (slot.texture) SDL_DestroyTexture(slot.texture);
  // Cleared before the new texture is attempted, so a failure below cannot leave the slot pointing
  // at the destroyed one.
  slot = {};
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!t) return source;
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  if (SDL_SetRenderTarget(renderer_, t) != 0) {
    SDL_DestroyTexture(t);
    return source;
  }
  // White with the pattern's alpha, copied as it is: the tint comes at the copy.
  SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
  // The source may still carry the tint of an earlier direct draw, which would otherwise be baked
  // into the copy and then applied a second time.
  SDL_SetTextureColorMod(source, 255, 255, 255);
  SDL_SetTextureAlphaMod(source, 255);
  SDL_RenderCopy(renderer_, source, nullptr, nullptr);
  SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
  // The previous target may be the cache texture, since Compose calls this while filling it;
  // returning to the screen instead would misdirect the remaining layers.
  SDL_SetRenderTarget(renderer_, previous);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  slot = {t, w, h};
  return t;
}

void SdlWater::MakeTextures() {
  plain_ = AlphaTexture(renderer_, 4, 4, [](int, int) { return 1.0f; });
  // Soft ripple bands: whole periods across and down, so the tile repeats seamlessly.
  waves_ = AlphaTexture(renderer_, kWaveSize, kWaveSize, [](int x, int y) {
    return SdlWaterPixels::WaveAlpha(float(x) / kWaveSize, float(y) / kWaveSize);
  });
  // Alpha runs from 0 in the top row to 1 in row 255. Nothing varies across, so four columns are
  // enough.
  linear_ = AlphaTexture(renderer_, 4, 256, [](int, int y) { return float(y) / 255.0f; });
  radial_ = AlphaTexture(renderer_, 256, 256, [](int x, int y) {
    float dx = (float(x) + 0.5f) / 128.0f - 1, dy = (float(y) + 0.5f) / 128.0f - 1;
    float r = std::sqrt(dx * dx + dy * dy);
    float a = 1 - r;
    return a * a;
  });
}

SdlWater::Layers SdlWater::LayersOf(const RenderList& list, const DrawItem& item, int screenWidth, int screenHeight,
                                    bool& onScreen) {
  const float alpha = item.color.a;
  auto tinted = [alpha](Color c) { return Color{c.r, c.g, c.b, c.a * alpha}; };
  const SDL_Rect dst = ToSdl(item.Bounds(), screenHeight);
  Layers layers;
  layers.x = dst.x, layers.y = dst.y, layers.w = dst.w, layers.h = dst.h;
  layers.screenW = screenWidth, layers.screenH = screenHeight;
  // Whole pixels per tile: fractional edges would blend twice and show seams.
  layers.tile = std::max(8, int(std::lround(item.size.y / kWaveRepeats)));
  // Shifting by a whole tile looks the same, so only the remainder is kept: with tile 100 and a
  // shift of 240 pixels the offset is 40. The minimum tile of 8 keeps this divisor above zero and
  // makes the tiling loops in Compose advance.
  layers.offset = int(std::lround(std::fmod(list.MaterialFloat(item, "_YOffset") * item.size.y, float(layers.tile))));
  const float spotAspect = list.MaterialFloat(item, "_MaskRadAspect");
  // A positive aspect sets the spot's width from the height: 800 high at 0.5 gives 400. Zero or
  // less uses the full width.
  layers.spotW = spotAspect > 0 ? std::max(1, int(std::lround(float(dst.h) * spotAspect))) : dst.w;
  // The order here is the order Compose draws in: base, waves, linear, radial. The item's own
  // alpha is multiplied in, so a fading item stops counting as opaque even when its base colour
  // is.
  layers.tints = {tinted(list.MaterialColor(item, "_WhiteColor")),
                  tinted(list.MaterialColor(item, "_BlackColor", Color::Black())),
                  tinted(list.MaterialColor(item, "_MaskLiniarColor", Color::Clear())),
                  tinted(list.MaterialColor(item, "_MaskRadColor", Color::Clear()))};
  SDL_Rect screen{0, 0, screenWidth, screenHeight};
  SDL_Rect clip{0, 0, 0, 0};
  onScreen = SDL_IntersectRect(&dst, &screen, &clip);
  layers.clipX = clip.x, layers.clipY = clip.y, layers.clipW = clip.w, layers.clipH = clip.h;
  return layers;
}

// An opaque base is enough, because the layers blended over it cannot uncover what lies beneath.
// The visible part must equal the screen exactly: a rect starting at x = 1 leaves one column bare
// and fails.
bool SdlWater::Covers(const Layers& layers, bool onScreen) {
  return onScreen && layers.tints[0].a >= 1 && layers.clipX == 0 && layers.clipY == 0 &&
         layers.clipW == layers.screenW && layers.clipH == layers.screenH;
}

bool SdlWater::HidesTheScreen(const RenderList& list, const DrawItem& item, int screenWidth, int screenHeight) {
  bool onScreen = false;
  const Layers layers = LayersOf(list, item, screenWidth, screenHeight, onScreen);
  return Covers(layers, onScreen);
}

// True means the water has already been painted by the pixel path. Where scaling is fast it
// returns false without computing anything.
bool SdlWater::DrawOverWholeScreen(const RenderList& list, const DrawItem& item, int screenWidth, int screenHeight) {
  if (!scalesSlowly_) return false;
  bool onScreen = false;
  const Layers layers = LayersOf(list, item, screenWidth, screenHeight, onScreen);
  return Covers(layers, onScreen) && DrawPixels(layers);
}

bool SdlWater::DrawPixels(const Layers& layers) {
  // The values are matched by position, so their order must follow the declaration of Shape.
  const SdlWaterPixels::Shape shape{layers.x,     layers.y,     layers.w,       layers.h,     layers.clipX,
                                    layers.clipY, layers.clipW, layers.clipH,   layers.screenW, layers.screenH,
                                    layers.tile,  layers.offset, layers.spotW};
  const Color tints[4] = {layers.tints[0], layers.tints[1], layers.tints[2], layers.tints[3]};
  return pixels_.Draw(shape, tints);
}

void SdlWater::Draw(const RenderList& list, const DrawItem& item, int screenWidth, int screenHeight) {
  if (!plain_) MakeTextures();
  if (!plain_ || !waves_ || !linear_ || !radial_) return;
  bool onScreen = false;
  const Layers layers = LayersOf(list, item, screenWidth, screenHeight, onScreen);

  // Only opaque water hides what was under it, so only that can be kept.
  if (!onScreen || layers.tints[0].a < 1) {
    // Forgetting the last key makes the next opaque frame count as a first one, neither still nor
    // changing.
    lastKey_ = {};
    Compose(layers);
    return;
  }
  // When this succeeds, the keys and kept textures below stay untouched.
  if (scalesSlowly_ && DrawPixels(layers)) return;
  // For still water, the first frame is composed directly, the second matches lastKey_ and fills
  // the cache, and from the third on the cache is only copied.
  const bool kept = cached_ && cacheKey_ == layers;
  // The same twice in a row: likely to stay (a colour tween changes it every frame).
  if (kept || (lastKey_ == layers && ComposeIntoCache(layers))) {
    CopyCache(layers);
    return;
  }
  // Changing every frame (a colour tween, a scroll): the layers at half size, stretched,
  // cost about a quarter of drawing them full size; the full-size copy returns once the
  // water holds still.
  const bool changing = lastKey_ != Layers{} && !(lastKey_ == layers);
  // Stored only after both comparisons above, which need the previous frame's value.
  lastKey_ = layers;
  // An odd tile would fall on half pixels there and show seams.
  if (changing && layers.tile % 2 == 0 && ComposeIntoHalf(layers)) {
    CopyHalf(layers);
    return;
  }
  Compose(layers);
}

// Repaints the half-size texture on every call, with no key to reuse it. No clear is needed: the
// opaque base covers the visible part, and CopyHalf reads only that.
bool SdlWater::ComposeIntoHalf(const Layers& layers) {
  if (noTargets_) return false;
  // Rounded up so an odd screen keeps its last column and row: 1081 x 1921 gives 541 x 961.
  const int w = (layers.screenW + 1) / 2, h = (layers.screenH + 1) / 2;
  if (half_ && (halfW_ != w || halfH_ != h)) {
    SDL_DestroyTexture(half_);
    half_ = nullptr;
  }
  if (!half_) {
    half_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!half_) {
      noTargets_ = true;
      return false;
    }
    SDL_SetTextureBlendMode(half_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(half_, SDL_ScaleModeLinear);
    halfW_ = w, halfH_ = h;
  }
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  if (SDL_SetRenderTarget(renderer_, half_) != 0) {
    noTargets_ = true;
    return false;
  }
  // Setting a target resets the scale; setting the screen back restores the screen's.
  SDL_RenderSetScale(renderer_, 0.5f, 0.5f);
  // Passing false keeps StretchedTo out of this pass; its change of target would lose the 0.5
  // scale, and full-size patterns would be wasted here.
  Compose(layers, false);
  SDL_RenderSetScale(renderer_, 1.0f, 1.0f);
  SDL_SetRenderTarget(renderer_, previous);
  return true;
}

void SdlWater::CopyHalf(const Layers& layers) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  const SDL_Rect part{layers.clipX, layers.clipY, layers.clipW, layers.clipH};
  const SDL_Rect source{part.x / 2, part.y / 2, std::max(1, (part.w + 1) / 2), std::max(1, (part.h + 1) / 2)};
  SDL_RenderCopy(renderer_, half_, &source, &part);
}

void SdlWater::Compose(const Layers& layers, bool full) {
  const SDL_Rect dst{layers.x, layers.y, layers.w, layers.h};
  // The spot is centred across: in a rect 1080 wide, a spot of 400 starts 340 pixels in.
  const SDL_Rect spot{dst.x + (dst.w - layers.spotW) / 2, dst.y, layers.spotW, dst.h};
  SDL_Texture* waves = full ? StretchedTo(waves_, layers.tile, layers.tile, wavesAt_) : waves_;
  SDL_Texture* linear = full ? StretchedTo(linear_, dst.w, dst.h, linearAt_) : linear_;
  SDL_Texture* radial = full ? StretchedTo(radial_, spot.w, spot.h, radialAt_) : radial_;
  SetTint(plain_, layers.tints[0]);
  SDL_RenderCopy(renderer_, plain_, nullptr, &dst);

  // Waves: tiles of the pattern, clipped to the rect and to the screen.
  if (layers.clipW <= 0 || layers.clipH <= 0) return;
  const SDL_Rect clip{layers.clipX, layers.clipY, layers.clipW, layers.clipH};
  const int tile = layers.tile;
  SetTint(waves, layers.tints[1]);
  // Edge tiles stick out past the rect, so the clip cuts them off.
  SDL_RenderSetClipRect(renderer_, &clip);
  // A growing offset moves the pattern down the screen.
  int start = dst.y + layers.offset;
  while (start > dst.y) start -= tile;
  // The first row starts at or above the top edge, leaving no gap. With dst.y 0, tile 100 and
  // offset 40, start drops from 40 to -60, and rows follow at 40, 140 and so on.
  for (int y = start; y < dst.y + dst.h; y += tile) {
    // Tiles wholly outside the clip would show nothing, so their copies are saved.
    if (y + tile < clip.y || y > clip.y + clip.h) continue;
    for (int x = dst.x; x < dst.x + dst.w; x += tile) {
      if (x + tile < clip.x || x > clip.x + clip.w) continue;
      SDL_Rect t{x, y, tile, tile};
      SDL_RenderCopy(renderer_, waves, nullptr, &t);
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);

  SetTint(linear, layers.tints[2]);
  SDL_RenderCopy(renderer_, linear, nullptr, &dst);
  SetTint(radial, layers.tints[3]);
  SDL_RenderCopy(renderer_, radial, nullptr, &spot);
}

bool SdlWater::ComposeIntoCache(const Layers& layers) {
  // The old copy is given up before anything can fail, so a failed or partial attempt is never
  // taken for a valid one.
  cached_ = false;
  if (noTargets_) return false;
  if (cache_ && (cacheW_ != layers.screenW || cacheH_ != layers.screenH)) {
    SDL_DestroyTexture(cache_);
    cache_ = nullptr;
  }
  if (!cache_) {
    cache_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, layers.screenW,
                               layers.screenH);
    if (!cache_) {
      noTargets_ = true;  // the layers every frame, then
      return false;
    }
    // The copy replaces pixels outright, as the cache already holds the finished blend.
    SDL_SetTextureBlendMode(cache_, SDL_BLENDMODE_NONE);
    cacheW_ = layers.screenW, cacheH_ = layers.screenH;
  }
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  if (SDL_SetRenderTarget(renderer_, cache_) != 0) {
    noTargets_ = true;
    return false;
  }
  Compose(layers);
  SDL_SetRenderTarget(renderer_, previous);
  // The key is recorded only once the picture is complete, as Draw trusts it on later frames.
  cacheKey_ = layers;
  cached_ = true;
  return true;
}

void SdlWater::CopyCache(const Layers& layers) {
  SDL_RenderSetClipRect(renderer_, nullptr);  // as the layers leave it
  // Only the visible part of the water is copied, at the same place and size; the rest of the
  // cache may hold leftovers from earlier water.
  const SDL_Rect part{layers.clipX, layers.clipY, layers.clipW, layers.clipH};
  SDL_RenderCopy(renderer_, cache_, &part, &part);
}

}  // namespace eng::sdl
