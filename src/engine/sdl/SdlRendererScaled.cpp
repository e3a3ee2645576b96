#include "engine/sdl/SdlRendererScaled.h"

#include <SDL.h>

#include <vector>

namespace eng::sdl {
namespace {

constexpr int kMinPixels = 512 * 512;  // smaller copies cost little stretched
// Let go of a copy as soon as its source is not drawn: a source let go of could come back
// at the same address as other art.
constexpr long kKeepFrames = 2;

}  // namespace

SdlRendererScaled::~SdlRendererScaled() {
  for (Copy& c : copies_)
    if (c.scaled) SDL_DestroyTexture(c.scaled);
}

bool SdlRendererScaled::AllOpaque(int w, int h) {
  std::vector<Uint32> pixels(size_t(w) * size_t(h));
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0) return false;
  for (Uint32 p : pixels)
    if ((p >> 24) != 255) return false;
  return true;
}

SDL_Texture* SdlRendererScaled::Drawn(const Copy& c, bool blended) {
  // Opaque art under an opaque tint hides what is under it: no blend needed, a fraction
  // of the cost (11.7 ms to about 2 for a full-screen backdrop).
  SDL_SetTextureBlendMode(c.scaled, c.opaque && !blended ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  return c.scaled;
}

SDL_Texture* SdlRendererScaled::For(SDL_Texture* source, int w, int h, bool blended) {
  if (noTargets_ || w <= 0 || h <= 0 || w * h < kMinPixels) return source;
  int tw = 0, th = 0;
  if (SDL_QueryTexture(source, nullptr, nullptr, &tw, &th) != 0 || (tw == w && th == h)) return source;
  for (Copy& c : copies_) {
    if (c.source != source || c.w != w || c.h != h) continue;
    const bool running = c.lastFrame >= frame_ - 1;
    c.lastFrame = frame_;
    if (c.scaled) return Drawn(c, blended);
    if (!running) return source;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (!t || SDL_SetRenderTarget(renderer_, t) != 0) {
      if (t) SDL_DestroyTexture(t);
      noTargets_ = true;
      return source;
    }
    // The pixels as they are, alpha included; the tint and the blend come at each copy.
    SDL_BlendMode mode;
    SDL_GetTextureBlendMode(source, &mode);
    Uint8 r, g, b, a;
    SDL_GetTextureColorMod(source, &r, &g, &b);
    SDL_GetTextureAlphaMod(source, &a);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, source, nullptr, nullptr);
    c.opaque = AllOpaque(w, h);
    SDL_SetTextureBlendMode(source, mode);
    SDL_SetTextureColorMod(source, r, g, b);
    SDL_SetTextureAlphaMod(source, a);
    SDL_SetRenderTarget(renderer_, previous);
    SDL_SetTextureBlendMode(t, mode);
    c.scaled = t;
    return Drawn(c, blended);
  }
  copies_.push_back({source, w, h, nullptr, frame_});
  return source;
}

void SdlRendererScaled::EndFrame() {
  ++frame_;
  for (size_t i = 0; i < copies_.size();) {
    if (copies_[i].lastFrame >= frame_ - kKeepFrames) {
      ++i;
      continue;
    }
    if (copies_[i].scaled) SDL_DestroyTexture(copies_[i].scaled);
    copies_[i] = copies_.back();
    copies_.pop_back();
  }
}

}  // namespace eng::sdl
