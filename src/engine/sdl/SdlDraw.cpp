/*
 * Draws textures at render-list positions, with a plain copy for unturned quads and SDL's rotating
 * copy for the rest.
 */
#include "engine/sdl/SdlDraw.h"

#include <SDL.h>

#include "engine/sdl/SdlBlendCopy.h"

namespace eng::sdl {
namespace {

// Adding 0.5 rounds to nearest: 0.5 becomes 127.5, then 128 once truncated.
Uint8 Channel(float v) { return Uint8(Clamp01(v) * 255.0f + 0.5f); }

}  // namespace

void SetTint(SDL_Texture* texture, Color color) {
  SDL_SetTextureColorMod(texture, Channel(color.r), Channel(color.g), Channel(color.b));
  SDL_SetTextureAlphaMod(texture, Channel(color.a));
}

void DrawQuad(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, Vec2 center, Vec2 size,
              float rotation, bool flipX, bool flipY, int screenHeight) {
  // From centre to top-left corner with y turned over: height 20 centred at y 100 on a 600 high
  // screen starts at 490.
  SDL_FRect dst{center.x - size.x / 2, float(screenHeight) - center.y - size.y / 2, size.x, size.y};
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  if (rotation == 0 && flip == 0) {
    if (!src && CopyOnScreen(renderer, texture, dst)) return;
    SDL_RenderCopyF(renderer, texture, src, &dst);
    return;
  }
  SDL_RenderCopyExF(renderer, texture, src, &dst, -double(rotation), nullptr, SDL_RendererFlip(flip));
}

}  // namespace eng::sdl
