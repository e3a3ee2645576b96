#pragma once
// Art copied 1:1 straight into the software renderer's window surface. SDL's own blit for
// a colour- or alpha-modulated blend is its generic loop, a pixel at a time with several
// divisions (a quarter of the shop's frame at 1080x1920), and its blits of unmodulated art
// go a pixel at a time too; this gives the same bytes four pixels at a time
// (SdlBlitRows). It reads the texture's pixels, so the art is made a streaming texture on
// the software renderer (its lock is the pixels themselves there, no copy).
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_FRect;
struct SDL_Rect;

namespace eng::sdl {

// The surface's pixels as a texture, as SDL_CreateTextureFromSurface makes it; on the
// software renderer, 32-bit art with alpha becomes a streaming texture in its own format,
// which CopyOnScreen can read.
SDL_Texture* TextureWithPixels(SDL_Renderer* renderer, SDL_Surface* surface);

// The bound render target's pixels moved into a streaming texture the same way (the
// target let go of); the target itself where that does not apply.
SDL_Texture* TargetWithPixels(SDL_Renderer* renderer, SDL_Texture* target);

// The whole of a streaming texture from TextureWithPixels stretched linearly to w x h, in
// a new streaming ARGB texture, with the bytes SDL gives copying it unblended and
// unmodulated into an ARGB target of that size and reading them back; nullptr (nothing
// made) where that does not apply.
SDL_Texture* StretchedWithPixels(SDL_Renderer* renderer, SDL_Texture* source, int w, int h);

// Whether the software renderer stretches the whole texture for a copy at `at` (a rect as
// it queues it) under the renderer's clip: it does where the rect reaches past the screen
// (stretched into a surface of its own, then blitted 1:1) and where the clip leaves it
// whole; elsewhere it stretches only the part of the source the clip keeps.
bool StretchesWhole(SDL_Renderer* renderer, const SDL_Rect& at);

// Copies the whole texture at dst as SDL_RenderCopyF would, once what is queued before it
// is drawn. Only a streaming texture from TextureWithPixels, blended (SDL_BLENDMODE_BLEND,
// with or without a colour or alpha mod) or unmodulated and unblended, drawn at its own
// size or stretched linearly where SDL stretches it whole (SDL's own stretch, then the
// same rows). False, with nothing drawn, anywhere else, or where SdlBlendFill's screen
// does not apply.
bool CopyOnScreen(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect& dst);

}  // namespace eng::sdl
