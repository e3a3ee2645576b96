#include "engine/sdl/SdlRendererScaled.h"

#include <SDL.h>

#include <cstring>

#include "engine/sdl/SdlBlendCopy.h"

namespace eng::sdl {
namespace {

constexpr int kMinPixels = 512 * 512;  // smaller art costs little stretched
// Let go of a copy as soon as its source is not drawn: a source let go of could come back
// at the same address as other art.
constexpr long kKeepFrames = 2;

}  // namespace

bool SdlRendererScaled::Key::operator==(const Key& o) const {
  return source == o.source && w == o.w && h == o.h && std::memcmp(rgba, o.rgba, sizeof rgba) == 0;
}

SdlRendererScaled::~SdlRendererScaled() {
  for (std::vector<Copy>* copies : {&copies_, &sized_})
    for (Copy& c : *copies)
      if (c.scaled) SDL_DestroyTexture(c.scaled);
}

SDL_Texture* SdlRendererScaled::BeginCopy(Uint32 format, int w, int h, SDL_Texture*& previous) {
  SDL_Texture* t = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
  previous = SDL_GetRenderTarget(renderer_);
  if (!t || SDL_SetRenderTarget(renderer_, t) != 0) {
    if (t) SDL_DestroyTexture(t);
    noTargets_ = true;  // no render targets here: no copies from now on
    return nullptr;
  }
  return t;
}

SDL_Texture* SdlRendererScaled::Make(const Key& key) {
  // Untinted, the source's own stretch: made by our rows without a target or a read back.
  if (key.rgba[0] == 255 && key.rgba[1] == 255 && key.rgba[2] == 255)
    if (SDL_Texture* t = StretchedWithPixels(renderer_, key.source, key.w, key.h)) {
      SetAlpha(t, key);
      return t;
    }
  SDL_Texture* previous = nullptr;
  SDL_Texture* t = BeginCopy(SDL_PIXELFORMAT_ARGB8888, key.w, key.h, previous);
  if (!t) return nullptr;
  // The pixels stretched with the tint's colour, alpha kept; the tint's alpha comes at
  // each copy.
  SDL_BlendMode mode;
  SDL_GetTextureBlendMode(key.source, &mode);
  SDL_SetTextureBlendMode(key.source, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(key.source, key.rgba[0], key.rgba[1], key.rgba[2]);
  SDL_SetTextureAlphaMod(key.source, 255);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderCopy(renderer_, key.source, nullptr, nullptr);
  SDL_SetTextureBlendMode(key.source, mode);
  t = TargetWithPixels(renderer_, t);  // faded, it is blended into the screen by SdlBlendCopy
  SDL_SetRenderTarget(renderer_, previous);
  SetAlpha(t, key);
  return t;
}

void SdlRendererScaled::SetAlpha(SDL_Texture* copy, const Key& key) {
  // Opaque art under an opaque tint hides what is under it: no blend needed.
  SDL_SetTextureBlendMode(copy, key.opaqueSource && key.rgba[3] == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(copy, key.rgba[3]);
}

SDL_Texture* SdlRendererScaled::For(const Key& key) {
  if (noTargets_ || key.w <= 0 || key.h <= 0 || key.w * key.h < kMinPixels) return nullptr;
  int tw = 0, th = 0;
  if (SDL_QueryTexture(key.source, nullptr, nullptr, &tw, &th) != 0) return nullptr;
  // Art at its own size is copied as it is, unless tinted: SDL modulates every pixel of
  // every frame (5 ms at 1080x1920), the copy's tint is applied once.
  const bool white = key.rgba[0] == 255 && key.rgba[1] == 255 && key.rgba[2] == 255;
  if (tw == key.w && th == key.h && white) return nullptr;
  // The copy holds the colour; its alpha comes at each copy, so art fading in or out
  // keeps one copy instead of a new stretch for every alpha it passes through.
  for (Copy& c : copies_) {
    if (c.key.source != key.source || c.key.w != key.w || c.key.h != key.h ||
        std::memcmp(c.key.rgba, key.rgba, 3) != 0 || c.key.opaqueSource != key.opaqueSource)
      continue;
    const bool held = c.lastFrame >= frame_ - 1;
    c.lastFrame = frame_;
    c.key.rgba[3] = key.rgba[3];
    if (!c.scaled && held) c.scaled = Make(key);
    else if (c.scaled) SetAlpha(c.scaled, key);
    return c.scaled;
  }
  copies_.push_back({key, nullptr, frame_});
  return nullptr;
}

SDL_Texture* SdlRendererScaled::MakeAtSize(const Key& key) {
  Uint32 format = 0;
  if (SDL_QueryTexture(key.source, &format, nullptr, nullptr, nullptr) != 0) return nullptr;
  SDL_Texture* previous = nullptr;
  SDL_Texture* t = BeginCopy(format, key.w, key.h, previous);
  if (!t) return nullptr;
  // What SDL stretches into its temporary surface: the source's pixels, no tint, no blend.
  SDL_BlendMode mode;
  Uint8 r, g, b, a;
  SDL_GetTextureBlendMode(key.source, &mode);
  SDL_GetTextureColorMod(key.source, &r, &g, &b);
  SDL_GetTextureAlphaMod(key.source, &a);
  SDL_SetTextureBlendMode(key.source, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(key.source, 255, 255, 255);
  SDL_SetTextureAlphaMod(key.source, 255);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderCopy(renderer_, key.source, nullptr, nullptr);
  SDL_SetTextureBlendMode(key.source, mode);
  SDL_SetTextureColorMod(key.source, r, g, b);
  SDL_SetTextureAlphaMod(key.source, a);
  t = TargetWithPixels(renderer_, t);  // tinted, it is blended into the screen by SdlBlendCopy
  SDL_SetRenderTarget(renderer_, previous);
  return t;
}

SDL_Texture* SdlRendererScaled::AtSize(SDL_Texture* source, int w, int h) {
  if (noTargets_ || w <= 0 || h <= 0 || w * h >= kMinPixels) return nullptr;
  int tw = 0, th = 0;
  SDL_ScaleMode scale = SDL_ScaleModeNearest;
  if (SDL_QueryTexture(source, nullptr, nullptr, &tw, &th) != 0 || (tw == w && th == h)) return nullptr;
  // SDL's nearest stretch of tinted art goes another way than its stretch to a surface.
  if (SDL_GetTextureScaleMode(source, &scale) != 0 || scale != SDL_ScaleModeLinear) return nullptr;
  const Key key{source, w, h, {255, 255, 255, 255}, false};
  SDL_Texture* copy = nullptr;
  bool found = false;
  for (Copy& c : sized_) {
    if (!(c.key == key)) continue;
    const bool held = c.lastFrame >= frame_ - 1;
    c.lastFrame = frame_;
    if (!c.scaled && held) c.scaled = MakeAtSize(key);
    copy = c.scaled;
    found = true;
    break;
  }
  if (!found) sized_.push_back({key, nullptr, frame_});
  if (!copy) return nullptr;
  // The source's tint and blend, as the draw set them.
  SDL_BlendMode mode;
  Uint8 r, g, b, a;
  SDL_GetTextureBlendMode(source, &mode);
  SDL_GetTextureColorMod(source, &r, &g, &b);
  SDL_GetTextureAlphaMod(source, &a);
  SDL_SetTextureBlendMode(copy, mode);
  SDL_SetTextureColorMod(copy, r, g, b);
  SDL_SetTextureAlphaMod(copy, a);
  return copy;
}

void SdlRendererScaled::LetGo(std::vector<Copy>& copies, long frame) {
  for (size_t i = 0; i < copies.size();) {
    if (copies[i].lastFrame >= frame - kKeepFrames) {
      ++i;
      continue;
    }
    if (copies[i].scaled) SDL_DestroyTexture(copies[i].scaled);
    copies[i] = copies.back();
    copies.pop_back();
  }
}

void SdlRendererScaled::EndFrame() {
  ++frame_;
  LetGo(copies_, frame_);
  LetGo(sized_, frame_);
}

}  // namespace eng::sdl
