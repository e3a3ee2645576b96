#pragma once
// Draws text items: laid out with SDL_ttf's measures, each piece rasterised once in
// white and tinted when drawn, so a fading or recoloured label reuses its textures.
// Cached by what shapes the layout (text, font, size, box, alignment, run styles);
// entries unused for a while are dropped, so a counting score does not pile up textures.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderList.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/text/TextLayout.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng::sdl {

class SdlText {
 public:
  SdlText(SDL_Renderer* renderer, std::string assetsDir);
  ~SdlText();
  SdlText(const SdlText&) = delete;
  SdlText& operator=(const SdlText&) = delete;

  void Draw(const RenderList& list, const DrawItem& item, int screenHeight);
  // Once a frame: drops entries not drawn for a while.
  void EndFrame();

  // The layout Draw used for this item (laid out now if needed); nullptr without a font.
  const TextLayoutResult* Layout(const RenderList& list, const DrawItem& item);
  SdlFonts& fonts() { return fonts_; }
  size_t cachedCount() const { return cache_.size(); }

 private:
  struct Entry {
    TextLayoutResult layout;
    std::vector<SDL_Texture*> textures;  // one per piece; nullptr for blank pieces
    std::vector<Vec2> sizes;
    int64_t lastUsed = 0;
  };
  Entry* Find(const RenderList& list, const DrawItem& item);
  void MakeKey(const RenderList& list, const DrawItem& item, Vec2 box);
  void Rasterise(const DrawItem& item, Entry& entry);

  SDL_Renderer* renderer_;
  SdlFonts fonts_;
  TextLayouter layouter_;
  std::unordered_map<std::string, Entry> cache_;
  std::string key_;
  std::string scratch_;
  int64_t frame_ = 0;
};

}  // namespace eng::sdl
