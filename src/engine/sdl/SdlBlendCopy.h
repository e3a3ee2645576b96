#pragma once
// Tinted or faded art copied 1:1 and blended straight into the software renderer's window
// surface. SDL's own blit for a colour- or alpha-modulated blend is its generic loop, a
// pixel at a time with several divisions (a quarter of the shop's frame at 1080x1920);
// this gives the same bytes four pixels at a time. It reads the texture's pixels, so the
// art is made a streaming texture on the software renderer (its lock is the pixels
// themselves there, no copy).
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_FRect;

namespace eng::sdl {

// The surface's pixels as a texture, as SDL_CreateTextureFromSurface makes it; on the
// software renderer, 32-bit art with alpha becomes a streaming texture in its own format,
// which BlendCopyOnScreen can read.
SDL_Texture* TextureWithPixels(SDL_Renderer* renderer, SDL_Surface* surface);

// The bound render target's pixels moved into a streaming texture the same way (the
// target let go of); the target itself where that does not apply.
SDL_Texture* TargetWithPixels(SDL_Renderer* renderer, SDL_Texture* target);

// Copies the whole texture at dst as SDL_RenderCopyF would, once what is queued before it
// is drawn. Only where SDL would take its generic loop: a streaming texture from
// TextureWithPixels, SDL_BLENDMODE_BLEND, a colour or alpha mod, drawn at its own size.
// False, with nothing drawn, anywhere else, or where SdlBlendFill's screen does not apply.
bool BlendCopyOnScreen(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect& dst);

}  // namespace eng::sdl
