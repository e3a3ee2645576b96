#pragma once
// Draws a render list with an SDL_Renderer: sprites and images as tinted, rotated,
// flipped quads; partial fills by clipping the source (radial ones by SdlRadialFill);
// the water material; text. The caller presents (or reads the pixels back).
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/render/RenderList.h"
#include "engine/render/SpriteAssets.h"
#include "engine/sdl/SdlRadialFill.h"
#include "engine/sdl/SdlRendererScaled.h"
#include "engine/sdl/SdlText.h"
#include "engine/sdl/SdlTextures.h"
#include "engine/sdl/SdlWater.h"

struct SDL_Renderer;

namespace eng::sdl {

class SdlRenderer {
 public:
  // openGL: the renderer does geometry fast (radial fills as triangles).
  SdlRenderer(SDL_Renderer* renderer, bool openGL, std::string assetsDir);
  ~SdlRenderer();

  // Clears to the list's colour and draws every item.
  void Draw(const RenderList& list);
  // On a frame with time to spare: what a first frame of water at this size would make.
  void Warm(int screenWidth, int screenHeight) { water_.Warm(screenWidth, screenHeight); }

  SpriteAssets& assets() { return assets_; }
  SdlTextures& textures() { return textures_; }
  SdlText& text() { return text_; }

 private:
  const SpriteTexture& TextureFor(const DrawItem& item);
  // Colour, alpha and blend mode for drawing the texture with this tint.
  void SetTintFor(const SpriteTexture& tex, Color tint);
  Vec2 SnappedSize(SDL_Texture* texture, Vec2 size);
  // The one colour of flat art (no sprite, or art of one colour); none for other art.
  std::optional<Color> FlatColour(const SpriteTexture& tex, const DrawItem& item);
  // Flat art upright as a fill where that is cheaper; false: not done.
  bool FillPlain(const SpriteTexture& tex, const DrawItem& item, Vec2 size, int screenHeight);
  // The texture to draw the whole sprite with at this size, tinted (on the software
  // renderer a copy stretched and tinted once, SdlRendererScaled).
  SDL_Texture* Tinted(const SpriteTexture& tex, const DrawItem& item, Vec2 size);
  // The texture, tinted, through a copy at its drawn size; false: not drawn.
  bool DrawAtSize(SDL_Texture* texture, const DrawItem& item, Vec2 size, int screenHeight);
  SdlRendererScaled::Key ScaledKey(const SpriteTexture& tex, const DrawItem& item, Vec2 size);
  // Opaque, upright and over the whole screen: nothing before it shows.
  bool HidesTheScreen(const DrawItem& item, int screenWidth, int screenHeight);
  void DrawSprite(const DrawItem& item, int screenHeight);
  void DrawImage(const DrawItem& item, int screenHeight);
  void DrawPart(SDL_Texture* texture, int texW, int texH, const DrawItem& item, Vec2 center, Vec2 size, Rect part,
                int screenHeight);
  void ApplyClip(const DrawItem& item, int screenHeight);
  // Clears only what an opaque item over the whole screen, drawn first, may leave: its
  // edges (the clear under it, 8 MB at 1080x1920, would be undone at once).
  void ClearAround(const DrawItem& cover, int screenWidth, int screenHeight);

  SDL_Renderer* renderer_;
  bool openGL_;
  SpriteAssets assets_;
  SdlTextures textures_;
  SdlText text_;
  SdlWater water_;
  SdlRadialFill radial_;
  SdlRendererScaled scaled_;
  std::unordered_map<std::string, std::optional<Color>> flat_;  // by sprite name
  bool clipped_ = false;
  Rect clip_;
};

}  // namespace eng::sdl
