#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/sdl/SdlBlendCopy.h"
#include "engine/sdl/SdlBlendFill.h"
#include "engine/sdl/SdlDraw.h"
#include "engine/text/TextMeasurerSource.h"

namespace eng::sdl {
namespace {

Uint8 Channel(float v) { return Uint8(Clamp01(v) * 255.0f + 0.5f); }

// Smaller art costs little stretched; bigger art may have a copy at its drawn size.
constexpr float kExactMinPixels = 512 * 512;

// The placeholder keeps its own colours so it stands out whatever the tint; it still fades.
Color TintFor(const DrawItem& item, const SpriteTexture& tex) {
  // Only the item's alpha is taken over, so the art's own colours come through unmultiplied.
  return tex.placeholder ? Color{1, 1, 1, item.color.a} : item.color;
}

// The clip as SDL is given it: whole pixels around it.
SDL_Rect ClipPixels(const Rect& clip, int screenHeight) {
  int x0 = int(std::floor(clip.x)), x1 = int(std::ceil(clip.x + clip.width));
  int top = int(std::floor(float(screenHeight) - (clip.y + clip.height)));
  int bottom = int(std::ceil(float(screenHeight) - clip.y));
  return {x0, top, std::max(1, x1 - x0), std::max(1, bottom - top)};
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, bool openGL, std::string assetsDir)
    : renderer_(renderer),
      openGL_(openGL),
      assets_(assetsDir),
      textures_(renderer, assets_),
      text_(renderer, std::move(assetsDir)),
      water_(renderer, !openGL),
      radial_(renderer, openGL),
      scaled_(renderer) {
  // Taps on links measure text with the fonts it is drawn with.
  SetTextMeasurerSource([&fonts = text_.fonts()](const std::string& name) -> TextMeasurer* {
    return fonts.Select(name) ? &fonts : nullptr;
  });
}

// The registered callback holds a reference to the fonts inside text_, so it has to be withdrawn
// before the members are destroyed.
SdlRenderer::~SdlRenderer() { SetTextMeasurerSource({}); }

void SdlRenderer::Draw(const RenderList& list) {
  const int w = list.screenWidth(), h = list.screenHeight();
  // Every pixel drawn costs, on the software renderer and on llvmpipe alike: nothing under
  // an opaque item that covers the whole screen (the shop, a backdrop) is drawn.
  size_t first = 0;
  const DrawItem* cover = nullptr;
  for (size_t i = list.size(); i-- > 0;)
    if (HidesTheScreen(list[i], w, h)) {
      first = i;
      cover = &list[i];
      break;
    }
  SDL_RenderSetClipRect(renderer_, nullptr);
  clipped_ = false;
  // Opaque water over the whole screen, first, covers every pixel: clearing the screen
  // under it (8 MB at 1080x1920) would be undone at once.
  const bool waterFirst = first < list.size() && SdlWater::IsWater(list[first]);
  if (!openGL_ && waterFirst && water_.DrawOverWholeScreen(list, list[first], w, h)) {
    ++first;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  } else if (openGL_ && waterFirst && !list[first].clipped && water_.HidesTheScreen(list, list[first], w, h)) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);  // drawn below, unclipped
  } else {
    const Color clear = list.clearColor();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Channel(clear.r), Channel(clear.g), Channel(clear.b), 255);
    if (!openGL_ && cover && !cover->flipX && !cover->flipY) ClearAround(*cover, w, h);
    else SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }

  for (size_t i = first; i < list.size(); ++i) {
    const DrawItem& item = list[i];
    ApplyClip(item, h);
    switch (item.kind) {
      case DrawKind::Sprite:
      case DrawKind::Particle:
        if (SdlWater::IsWater(item)) {
          water_.Draw(list, item, w, h);
          clipped_ = false;  // the water clips its waves and lifts the clip after
        } else {
          DrawSprite(item, h);
        }
        break;
      case DrawKind::Image: DrawImage(item, h); break;
      case DrawKind::Text: text_.Draw(list, item, h); break;
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  clipped_ = false;
  text_.EndFrame();
  scaled_.EndFrame();
}

void SdlRenderer::ClearAround(const DrawItem& cover, int screenWidth, int screenHeight) {
  // Its rect is truncated and its size may be snapped to its texture's: two pixels in from
  // its edges are surely its own.
  const float x = cover.center.x - cover.size.x / 2, y = float(screenHeight) - cover.center.y - cover.size.y / 2;
  const int x0 = std::clamp(int(std::floor(x)) + 2, 0, screenWidth), y0 = std::clamp(int(std::floor(y)) + 2, 0, screenHeight);
  const int x1 = std::clamp(int(std::ceil(x + cover.size.x)) - 2, x0, screenWidth);
  const int y1 = std::clamp(int(std::ceil(y + cover.size.y)) - 2, y0, screenHeight);
  const SDL_Rect strips[] = {{0, 0, screenWidth, y0},
                             {0, y1, screenWidth, screenHeight - y1},
                             {0, y0, x0, y1 - y0},
                             {x1, y0, screenWidth - x1, y1 - y0}};
  for (const SDL_Rect& r : strips)
    if (r.w > 0 && r.h > 0) SDL_RenderFillRect(renderer_, &r);
}

void SdlRenderer::ApplyClip(const DrawItem& item, int screenHeight) {
  if (item.clipped == clipped_ && (!item.clipped || item.clip == clip_)) return;
  clipped_ = item.clipped;
  clip_ = item.clip;
  if (!item.clipped) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const SDL_Rect r = ClipPixels(item.clip, screenHeight);
  SDL_RenderSetClipRect(renderer_, &r);
}

const SpriteTexture& SdlRenderer::TextureFor(const DrawItem& item) {
  if (item.sprite.empty()) return textures_.white();
  if (item.placeholder) return textures_.placeholder();
  if (item.shader == "grayscale") return textures_.Gray(item.sprite, item.size.x, item.size.y);
  if (!openGL_ && !item.preserveAspect && item.rotation == 0 && item.size.x * item.size.y >= kExactMinPixels)
    if (const SpriteTexture* exact =
            textures_.Exact(item.sprite, int(std::lround(item.size.x)), int(std::lround(item.size.y))))
      return *exact;
  return textures_.Get(item.sprite, item.size.x, item.size.y);
}

void SdlRenderer::SetTintFor(const SpriteTexture& tex, Color tint) {
  SetTint(tex.texture, tint);
  // Opaque art at full alpha covers what is under it: a copy, not a blend (the software
  // renderer's blend costs several times a copy).
  SDL_SetTextureBlendMode(tex.texture, tex.opaque && Channel(tint.a) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

Vec2 SdlRenderer::SnappedSize(SDL_Texture* texture, Vec2 size) {
  // A texture drawn within half a pixel of its own size is drawn at it: the software
  // renderer copies it 1:1 instead of stretching it.
  int w = 0, h = 0;
  if (openGL_ || SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) return size;
  if (std::abs(size.x - float(w)) < 0.5f && std::abs(size.y - float(h)) < 0.5f) return {float(w), float(h)};
  return size;
}

std::optional<Color> SdlRenderer::FlatColour(const SpriteTexture& tex, const DrawItem& item) {
  if (tex.texture == textures_.white().texture) return Color::White();
  // Flat art (one rectangle of one colour) has a raster of a few pixels.
  if (item.sprite.empty() || tex.placeholder || item.shader == "grayscale" || tex.width * tex.height > 256) return {};
  auto found = flat_.find(item.sprite);
  if (found != flat_.end()) return found->second;
  std::optional<Color> colour;
  if (SDL_Surface* px = textures_.Pixels(item.sprite, item.size.x, item.size.y); px && px->format->BytesPerPixel == 4) {
    const Uint8* first = static_cast<const Uint8*>(px->pixels);
    bool same = true;
    for (int y = 0; y < px->h && same; ++y)
      for (int x = 0; x < px->w && same; ++x) same = std::memcmp(first, first + y * px->pitch + x * 4, 4) == 0;
    Uint8 r, g, b, a;
    SDL_GetRGBA(*reinterpret_cast<const Uint32*>(first), px->format, &r, &g, &b, &a);
    if (same) colour = Color{float(r) / 255, float(g) / 255, float(b) / 255, float(a) / 255};
  }
  flat_.emplace(item.sprite, colour);
  return colour;
}

bool SdlRenderer::FillPlain(const SpriteTexture& tex, const DrawItem& item, Vec2 size, int screenHeight) {
  // SDL's software renderer stretches a texture pixel by pixel: a full-screen plain rect
  // (the launch splash, a dimmer, the death flash) cost 17-24 ms at 1080x1920 as a
  // stretched copy, under 1 ms as a fill. llvmpipe, too, shades a fill for less than a
  // copy that samples a texture.
  if (item.rotation != 0) return false;
  const std::optional<Color> flat = FlatColour(tex, item);
  if (!flat) return false;
  // OpenGL multiplies texel and tint with its own rounding: a fill only where the product
  // is exact either way (a channel of 0 or 1, or no tint on it), so the picture holds.
  auto exact = [](float art, float tint) { return art == 0 || art == 1 || Channel(tint) == 255; };
  if (openGL_ && !(exact(flat->r, item.color.r) && exact(flat->g, item.color.g) && exact(flat->b, item.color.b) &&
                   exact(flat->a, item.color.a)))
    return false;
  const SDL_FRect dst{item.center.x - size.x / 2, float(screenHeight) - item.center.y - size.y / 2, size.x, size.y};
  const Color c{flat->r * item.color.r, flat->g * item.color.g, flat->b * item.color.b, flat->a * item.color.a};
  if (c.a < 1 && BlendFillOnScreen(renderer_, dst, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a))) return true;
  SDL_SetRenderDrawBlendMode(renderer_, c.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
  SDL_RenderFillRectF(renderer_, &dst);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  return true;
}

SdlRendererScaled::Key SdlRenderer::ScaledKey(const SpriteTexture& tex, const DrawItem& item, Vec2 size) {
  SdlRendererScaled::Key key{tex.texture, int(std::lround(size.x)), int(std::lround(size.y)), {}, tex.opaque};
  const Color c = TintFor(item, tex);
  key.rgba[0] = Channel(c.r), key.rgba[1] = Channel(c.g), key.rgba[2] = Channel(c.b), key.rgba[3] = Channel(c.a);
  return key;
}

SDL_Texture* SdlRenderer::Tinted(const SpriteTexture& tex, const DrawItem& item, Vec2 size) {
  if (!openGL_ && item.rotation == 0 && !tex.placeholder)
    if (SDL_Texture* copy = scaled_.For(ScaledKey(tex, item, size))) return copy;
  SetTintFor(tex, TintFor(item, tex));
  return tex.texture;
}

bool SdlRenderer::HidesTheScreen(const DrawItem& item, int screenWidth, int screenHeight) {
  const bool whole = item.kind == DrawKind::Image ? item.imageType != ImageType::Filled || item.fillAmount >= 1
                                                  : item.kind == DrawKind::Sprite;
  if (!whole || item.rotation != 0 || item.color.a < 1 || item.placeholder || SdlWater::IsWater(item)) return false;
  if (!item.sprite.empty() && item.preserveAspect) return false;
  const float x0 = item.center.x - item.size.x / 2, y0 = item.center.y - item.size.y / 2;
  if (x0 > 0 || y0 > 0 || x0 + item.size.x < float(screenWidth) || y0 + item.size.y < float(screenHeight)) return false;
  if (item.clipped && (item.clip.x > 0 || item.clip.y > 0 || item.clip.x + item.clip.width < float(screenWidth) ||
                       item.clip.y + item.clip.height < float(screenHeight)))
    return false;
  if (item.sprite.empty()) return true;  // a plain opaque rect
  if (item.shader == "grayscale") return false;
  const SpriteTexture& tex = TextureFor(item);
  if (!tex.texture) return false;
  if (const std::optional<Color> flat = FlatColour(tex, item)) return flat->a >= 1;
  return tex.opaque;
}

bool SdlRenderer::DrawAtSize(SDL_Texture* texture, const DrawItem& item, Vec2 size, int screenHeight) {
  // SDL stretches small art into a new surface at every draw; a copy at the size it is
  // drawn is copied 1:1. Only where SDL's stretch is that same copy: unturned, unmirrored
  // (SDL mirrors untinted art off another stretch, a level or two apart), stretched whole
  // (SDL clips a stretch in the source), and at the size SDL truncates the rect to.
  if (openGL_ || item.rotation != 0 || item.flipX || item.flipY) return false;
  if (size.x < 1 || size.y < 1 || size.x > 1e6f || size.y > 1e6f) return false;
  const SDL_Rect at{int(item.center.x - size.x / 2), int(float(screenHeight) - item.center.y - size.y / 2), int(size.x),
                    int(size.y)};
  if (clipped_ && !StretchesWhole(renderer_, at)) return false;
  SDL_Texture* copy = scaled_.AtSize(texture, int(size.x), int(size.y));
  if (!copy) return false;
  DrawQuad(renderer_, copy, nullptr, item.center, size, 0, false, false, screenHeight);
  return true;
}

void SdlRenderer::DrawSprite(const DrawItem& item, int screenHeight) {
  const SpriteTexture& tex = TextureFor(item);
  if (!tex.texture || FillPlain(tex, item, item.size, screenHeight)) return;
  SDL_Texture* texture = Tinted(tex, item, item.size);
  const Vec2 size = SnappedSize(texture, item.size);
  if (DrawAtSize(texture, item, size, screenHeight)) return;
  DrawQuad(renderer_, texture, nullptr, item.center, size, item.rotation, item.flipX, item.flipY, screenHeight);
}

void SdlRenderer::DrawImage(const DrawItem& item, int screenHeight) {
  const SpriteTexture& tex = TextureFor(item);
  if (!tex.texture) return;
  Vec2 size = item.size;
  const bool ownArt = !item.sprite.empty() && !tex.placeholder && tex.height > 0;
  if (item.preserveAspect && ownArt && size.y > 0) {
    float aspect = float(tex.width) / float(tex.height);
    if (size.x / size.y > aspect) size.x = size.y * aspect;
    else size.y = size.x / aspect;
  }
  SetTintFor(tex, TintFor(item, tex));
  if (item.imageType != ImageType::Filled || item.fillAmount >= 1) {
    if (FillPlain(tex, item, size, screenHeight)) return;
    SDL_Texture* texture = Tinted(tex, item, size);
    const Vec2 drawn = SnappedSize(texture, size);
    if (DrawAtSize(texture, item, drawn, screenHeight)) return;
    DrawQuad(renderer_, texture, nullptr, item.center, drawn, item.rotation, item.flipX, item.flipY, screenHeight);
    return;
  }
  const float f = Clamp01(item.fillAmount);
  switch (item.fillMethod) {
    case FillMethod::Horizontal: {
      Rect part = item.fillOrigin == 1 ? Rect{1 - f, 0, f, 1} : Rect{0, 0, f, 1};
      DrawPart(tex.texture, tex.width, tex.height, item, item.center, size, part, screenHeight);
      break;
    }
    case FillMethod::Vertical: {
      Rect part = item.fillOrigin == 1 ? Rect{0, 1 - f, 1, f} : Rect{0, 0, 1, f};
      DrawPart(tex.texture, tex.width, tex.height, item, item.center, size, part, screenHeight);
      break;
    }
    case FillMethod::Radial360: {
      // The software path masks real pixels; a plain rect and the placeholder have none.
      SDL_Surface* pixels = (openGL_ || !ownArt) ? nullptr : textures_.Pixels(item.sprite, item.size.x, item.size.y);
      if (tex.placeholder) SetTint(tex.texture, Color::White());
      radial_.Draw(item, tex.texture, pixels, item.center, size, screenHeight);
      break;
    }
  }
}

// part: the visible share of the quad, 0..1, y up.
void SdlRenderer::DrawPart(SDL_Texture* texture, int texW, int texH, const DrawItem& item, Vec2 center, Vec2 size,
                           Rect part, int screenHeight) {
  if (part.width <= 0 || part.height <= 0) return;
  float x0 = part.x, x1 = part.x + part.width, y0 = part.y, y1 = part.y + part.height;
  // DrawQuad mirrors within the quad, so the source is taken from the opposite side. For the left
  // quarter with flipX that is u 0.75 to 1, just what the whole mirrored image shows there.
  float u0 = item.flipX ? 1 - x1 : x0, u1 = item.flipX ? 1 - x0 : x1;
  float vTop = item.flipY ? y0 : 1 - y1, vBottom = item.flipY ? y1 : 1 - y0;
  SDL_Rect src{int(std::lround(u0 * float(texW))), int(std::lround(vTop * float(texH))), 0, 0};
  // The size is the difference of two rounded edges, not a rounded width, so the far edge lands on
  // its own nearest texel.
  src.w = std::max(1, int(std::lround(u1 * float(texW))) - src.x);
  src.h = std::max(1, int(std::lround(vBottom * float(texH))) - src.y);
  // Offset of the part's centre from the image's: on a 200 wide image the right quarter sits at
  // +75 and is 50 wide. It is rotated about the image's centre so that the part stays in place
  // within the whole.
  Vec2 local{((x0 + x1) / 2 - 0.5f) * size.x, ((y0 + y1) / 2 - 0.5f) * size.y};
  Vec2 partSize{part.width * size.x, part.height * size.y};
  DrawQuad(renderer_, texture, &src, RotateAbout(center, local, item.rotation), partSize, item.rotation, item.flipX,
           item.flipY, screenHeight);
}

}  // namespace eng::sdl
