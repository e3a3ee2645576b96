#pragma once
// The one place that turns render-list coordinates (y up, counter-clockwise degrees)
// into SDL's (y down, clockwise).
#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace eng::sdl {

// Colour and alpha modulation, clamped to 0..1.
void SetTint(SDL_Texture* texture, Color color);

// A textured quad centred at center, rotated about its centre; src nullptr: the whole
// texture.
void DrawQuad(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, Vec2 center, Vec2 size,
              float rotation, bool flipX, bool flipY, int screenHeight);

// Where a point given relative to a quad's centre (in the quad's own unrotated frame,
// y up) lands on screen (list coordinates).
inline Vec2 RotateAbout(Vec2 center, Vec2 local, float rotationDeg) {
  float r = rotationDeg * kDeg2Rad;
  float c = std::cos(r), s = std::sin(r);
  return {center.x + local.x * c - local.y * s, center.y + local.x * s + local.y * c};
}

}  // namespace eng::sdl
