#pragma once
// A translucent plain rect blended straight into the software renderer's window surface.
// SDL's own blended fill works a pixel at a time with three divisions (a full-screen
// dimmer or flash took about 4 ms at 1080x1920); this gives the same bytes four or eight pixels
// at a time.
#include <cstdint>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_FRect;

namespace eng::sdl {

// The window surface the software renderer draws on, where a blend can go straight into
// it: nullptr on a GL renderer, with a target texture, a screen not in XRGB, a scale or a
// viewport. The clip is the caller's.
SDL_Surface* SoftwareScreen(SDL_Renderer* renderer);

// x / 255 for x up to 255 * 255, exactly (SDL's blends divide).
inline uint32_t Div255(uint32_t x) { return (x * 0x8081u) >> 23; }

// Blends rgba over the rect as SDL_RenderFillRectF with SDL_BLENDMODE_BLEND would, once
// what is queued before it is drawn. False, with nothing drawn, where it does not apply:
// a GL renderer, a target texture, a screen not in XRGB, a scale, a viewport or a clip.
bool BlendFillOnScreen(SDL_Renderer* renderer, const SDL_FRect& rect, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

}  // namespace eng::sdl
