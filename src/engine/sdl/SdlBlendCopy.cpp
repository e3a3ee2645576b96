/*
 * Draws textures straight into the software renderer's screen surface, row by row, with arithmetic
 * chosen to match SDL's own. That needs textures whose pixels can be reached by a lock, so three
 * helpers turn a surface, a render target or a stretched copy into a streaming texture.
 * CopyOnScreen() checks that it can handle the case, flushes what SDL has queued, and then blends
 * the visible part. When it returns false it has written none of the texture's pixels, and the
 * draw is still to be done; true means it is complete.
 */
#include "engine/sdl/SdlBlendCopy.h"

#include <SDL.h>

#include <cstring>
#include <optional>
#include <vector>

#include "engine/sdl/SdlBlendFill.h"
#include "engine/sdl/SdlBlitRows.h"
#include "engine/sdl/SdlStretchRows.h"

namespace eng::sdl {
namespace {

// Both formats have four bytes a pixel and differ in the places of red and blue, so one swap flag
// covers them.
bool Readable(Uint32 format) { return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_ABGR8888; }

// The pixels stretched to w x h by SDL's own linear stretch, as SDL does for each such
// draw, into a buffer kept for the next one; pixels and pitch then point at it.
bool Stretch(void*& pixels, int& pitch, Uint32 format, int fromW, int fromH, int w, int h) {
  // The result stays valid until the next call on the same thread, which may resize or overwrite
  // it.
  thread_local std::vector<uint32_t> buffer;
  buffer.resize(size_t(w) * size_t(h));
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(pixels, fromW, fromH, 32, pitch, format);
  SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(buffer.data(), w, h, 32, w * 4, format);
  const bool ok = from && to && SDL_SoftStretchLinear(from, nullptr, to, nullptr) == 0;
  // These surfaces only wrap memory they do not own, so freeing them leaves the pixels alone.
  if (from) SDL_FreeSurface(from);
  if (to) SDL_FreeSurface(to);
  // Set on failure too: after false the caller must not use them.
  pixels = buffer.data();
  pitch = w * 4;
  return ok;
}

}  // namespace

// Falls back to SDL's ordinary texture wherever direct access would not work; CopyOnScreen() later
// turns that one down by its access mode. The surface remains the caller's.
SDL_Texture* TextureWithPixels(SDL_Renderer* renderer, SDL_Surface* surface) {
  SDL_RendererInfo info;
  if (!Readable(surface->format->format) || SDL_MUSTLOCK(surface) || SDL_GetRendererInfo(renderer, &info) != 0 ||
      std::strcmp(info.name, "software") != 0)
    return SDL_CreateTextureFromSurface(renderer, surface);
  SDL_Texture* t = SDL_CreateTexture(renderer, surface->format->format, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
  if (!t) return SDL_CreateTextureFromSurface(renderer, surface);
  if (SDL_UpdateTexture(t, nullptr, surface->pixels, surface->pitch) != 0) {
    SDL_DestroyTexture(t);
    return SDL_CreateTextureFromSurface(renderer, surface);
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);  // as SDL gives art with alpha
  return t;
}

// On success the old target is destroyed and the caller must use the returned texture instead; on
// any failure the same target comes back untouched. It must be the current render target, because
// SDL_RenderReadPixels reads from that one.
SDL_Texture* TargetWithPixels(SDL_Renderer* renderer, SDL_Texture* target) {
  Uint32 format = 0;
  int w = 0, h = 0;
  SDL_RendererInfo info;
  if (SDL_QueryTexture(target, &format, nullptr, &w, &h) != 0 || !Readable(format) || SDL_GetRenderTarget(renderer) != target ||
      SDL_GetRendererInfo(renderer, &info) != 0 || std::strcmp(info.name, "software") != 0)
    return target;
  SDL_Texture* t = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (!t) return target;
  void* pixels = nullptr;
  int pitch = 0;
  const bool read = SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0 &&
                    SDL_RenderReadPixels(renderer, nullptr, format, pixels, pitch) == 0;
  // Non-null pixels mean that the lock succeeded, so the texture is unlocked even when reading
  // into it failed.
  if (pixels) SDL_UnlockTexture(t);
  if (!read) {
    SDL_DestroyTexture(t);
    return target;
  }
  SDL_DestroyTexture(target);
  return t;
}

// The source is left as it is and stays the caller's; nullptr means that no stretched copy could
// be made and the source has to be drawn instead.
SDL_Texture* StretchedWithPixels(SDL_Renderer* renderer, SDL_Texture* source, int w, int h) {
  Uint32 format = 0;
  int access = 0, fromW = 0, fromH = 0;
  SDL_ScaleMode scale = SDL_ScaleModeNearest;
  SDL_RendererInfo info;
  if (!HasStretchRows() || w < 1 || h < 1 || w > 0xFFFF || h > 0xFFFF ||
      SDL_QueryTexture(source, &format, &access, &fromW, &fromH) != 0 || access != SDL_TEXTUREACCESS_STREAMING ||
      !Readable(format) || SDL_GetTextureScaleMode(source, &scale) != 0 || scale != SDL_ScaleModeLinear ||
      SDL_GetRendererInfo(renderer, &info) != 0 || std::strcmp(info.name, "software") != 0)
    return nullptr;
  void* from = nullptr;
  int fromPitch = 0;
  if (SDL_LockTexture(source, nullptr, &from, &fromPitch) != 0) return nullptr;
  SDL_UnlockTexture(source);  // the lock is the pixels themselves here; nothing is written
  SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  void* to = nullptr;
  int pitch = 0;
  if (!t || SDL_LockTexture(t, nullptr, &to, &pitch) != 0) {
    if (t) SDL_DestroyTexture(t);
    return nullptr;
  }
  // ABGR art reaches an ARGB target through SDL's stretch in its own format, then a blit
  // that swaps red and blue and keeps alpha.
  LinearStretch stretch(from, fromPitch, fromW, fromH, w, h, 0, w, format == SDL_PIXELFORMAT_ABGR8888);
  // Rows are placed by the pitch, which may be wider than w * 4.
  for (int y = 0; y < h; ++y) stretch.Row(y, reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(to) + size_t(y) * size_t(pitch)));
  SDL_UnlockTexture(t);
  return t;
}

// Tells whether a draw counts as a stretch of the whole rect, the only kind CopyOnScreen() takes
// on. On a 100 x 100 output, x 90 with width 20 passes the edge and gives true at once, whatever
// the clip; x 40 with width 20 under a clip that ends at 50 gives false.
bool StretchesWhole(SDL_Renderer* renderer, const SDL_Rect& at) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return false;
  if (at.x < 0 || at.y < 0 || at.x + at.w > w || at.y + at.h > h) return true;
  SDL_Rect clip{0, 0, w, h};
  if (SDL_RenderIsClipEnabled(renderer)) {
    const SDL_Rect screen{0, 0, w, h};
    SDL_Rect asked;
    SDL_RenderGetClipRect(renderer, &asked);
    if (!SDL_IntersectRect(&asked, &screen, &clip)) return false;
  }
  return at.x >= clip.x && at.y >= clip.y && at.x + at.w <= clip.x + clip.w && at.y + at.h <= clip.y + clip.h;
}

bool CopyOnScreen(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect& dst) {
  Uint32 format = 0;
  int access = 0, w = 0, h = 0;
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  Uint8 mr = 255, mg = 255, mb = 255, ma = 255;
  if (SDL_QueryTexture(texture, &format, &access, &w, &h) != 0 || access != SDL_TEXTUREACCESS_STREAMING ||
      !Readable(format) || SDL_GetTextureBlendMode(texture, &mode) != 0)
    return false;
  SDL_GetTextureColorMod(texture, &mr, &mg, &mb);
  SDL_GetTextureAlphaMod(texture, &ma);
  // The AND is 255 only when all three are: 255, 255 and 128 give 128.
  const bool modulated = (mr & mg & mb) != 255 || ma != 255;
  // SDL's blitter for each case has an arithmetic of its own; an unblended modulated copy
  // is left to SDL.
  if (mode != SDL_BLENDMODE_BLEND && (mode != SDL_BLENDMODE_NONE || modulated)) return false;
  // The rect as the software renderer queues it: truncated.
  const SDL_Rect at{int(dst.x), int(dst.y), int(dst.w), int(dst.h)};
  // Judged after truncation: a width of 64.9 becomes 64, so a texture 64 wide counts as
  // unstretched.
  const bool stretched = at.w != w || at.h != h;
  SDL_ScaleMode scale = SDL_ScaleModeNearest;
  if (stretched && (at.w < 1 || at.h < 1 || at.w > 0xFFFF || at.h > 0xFFFF || SDL_GetTextureScaleMode(texture, &scale) != 0 ||
                    scale != SDL_ScaleModeLinear))
    return false;
  SDL_Surface* screen = SoftwareScreen(renderer);
  if (!screen) return false;
  if (stretched && !StretchesWhole(renderer, at)) return false;
  SDL_Rect bounds{0, 0, screen->w, screen->h};
  const SDL_FRect view{0, 0, float(screen->w), float(screen->h)};
  if (SDL_RenderIsClipEnabled(renderer)) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer, &clip);
    // An empty rect makes the intersection below fail, so a clip that lies off screen ends as a
    // draw with nothing to show.
    if (!SDL_IntersectRect(&clip, &bounds, &bounds)) bounds = {};
  }
  SDL_Rect area;
  if (!SDL_HasIntersectionF(&dst, &view) || !SDL_IntersectRect(&at, &bounds, &area))
    return SDL_RenderFlush(renderer) == 0;
  void* pixels = nullptr;
  int pitch = 0;
  // The lock draws what is queued with this texture; the flush, all the rest under it.
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
  SDL_UnlockTexture(texture);
  // Draws still in the queue would otherwise land later, on top of the pixels written below.
  if (SDL_RenderFlush(renderer) != 0) return false;
  // Where our rows match SDL's stretch, each row is stretched as it is blended, and only
  // the part on screen.
  const bool byRows = stretched && HasStretchRows();
  // This path stretches the full rect, off-screen parts included, and pixels and pitch then
  // describe that buffer, so the loop can index it like an unstretched texture.
  if (stretched && !byRows && !Stretch(pixels, pitch, format, w, h, at.w, at.h)) return false;
  std::optional<LinearStretch> stretch;
  thread_local std::vector<uint32_t> stretchedRow;
  if (byRows) {
    // Just the visible columns are made: with at.x -20 and at.w 100 on a wide screen, area.x is 0,
    // so the stretch starts at column 20 and yields 80.
    stretch.emplace(pixels, pitch, w, h, at.w, at.h, area.x - at.x, area.w);
    stretchedRow.resize(size_t(area.w));
  }

  const uint32_t mod[4] = {mr, mg, mb, ma};
  const bool swap = format == SDL_PIXELFORMAT_ABGR8888;
  for (int y = area.y; y < area.y + area.h; ++y) {
    const uint32_t* src = nullptr;
    if (byRows) {
      stretch->Row(y - at.y, stretchedRow.data());
      src = stretchedRow.data();
    } else {
      // The offsets skip what is cut off: with at.y -5, screen row 0 reads source row 5.
      src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels) + size_t(y - at.y) * size_t(pitch)) +
            (area.x - at.x);
    }
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(screen->pixels) + size_t(y) * size_t(screen->pitch)) + area.x;
    // An unblended copy is never modulated here, as that pair was turned down above, so the order
    // of these tests loses nothing.
    if (mode == SDL_BLENDMODE_NONE) OpaqueRow(src, row, area.w, swap);
    else if (modulated) ModulatedRow(src, row, area.w, swap, mod);
    else PixelAlphaRow(src, row, area.w, swap);
  }
  return true;
}

}  // namespace eng::sdl
