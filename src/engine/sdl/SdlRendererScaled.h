#pragma once
// For SDL's software renderer: big art drawn at one size and tint frame after frame (a
// full-screen backdrop from a larger raster) gets a copy stretched and tinted once, so
// each frame copies it as it is. A stretched, tinted, blended copy of a 1080x1920
// backdrop cost 19 ms a frame there; a plain copy of opaque pixels a few. Size and colour
// must hold for two frames first, so art growing into place is not stretched anew every
// frame; its alpha is applied at each copy, so fading art keeps its copy. Copies not
// drawn in the last frames are let go. Tinted art already at
// its drawn size gets a copy too, the tint applied once. Made, a copy is moved into a
// streaming texture (SdlBlendCopy), so its tinted or faded copy is blended by it.
#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace eng::sdl {

class SdlRendererScaled {
 public:
  // rgba: the tint as bytes.
  struct Key {
    SDL_Texture* source = nullptr;
    int w = 0, h = 0;
    uint8_t rgba[4] = {};
    bool opaqueSource = false;  // every texel of the source is opaque (known from its pixels)
    bool operator==(const Key& o) const;
  };

  explicit SdlRendererScaled(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SdlRendererScaled();
  SdlRendererScaled(const SdlRendererScaled&) = delete;
  SdlRendererScaled& operator=(const SdlRendererScaled&) = delete;

  // The copy to draw with instead of the source, its tint applied; nullptr: draw the
  // source tinted as usual (small, already that size and untinted, not held for two
  // frames yet).
  SDL_Texture* For(const Key& key);
  // Small art drawn unturned at one whole-pixel size (w x h, as SDL truncates the drawn
  // rect) two frames running: the source stretched once, untinted and unblended, in the
  // source's format. Copied 1:1 with the source's tint and blend, it gives the pixels SDL's
  // own stretch gives, which stretches into a new temporary surface at every draw.
  // nullptr: draw the source.
  SDL_Texture* AtSize(SDL_Texture* source, int w, int h);
  // Once a frame, after drawing.
  void EndFrame();

 private:
  struct Copy {
    Key key;
    SDL_Texture* scaled = nullptr;  // nullptr: seen, not made yet
    long lastFrame = 0;
  };

  // A target texture of that size made and bound; the target before goes to `previous`.
  SDL_Texture* BeginCopy(uint32_t format, int w, int h, SDL_Texture*& previous);
  SDL_Texture* Make(const Key& key);
  static void SetAlpha(SDL_Texture* copy, const Key& key);
  SDL_Texture* MakeAtSize(const Key& key);
  static void LetGo(std::vector<Copy>& copies, long frame);

  SDL_Renderer* renderer_;
  std::vector<Copy> copies_;
  std::vector<Copy> sized_;  // AtSize's, keyed by source and size alone
  long frame_ = 0;
  bool noTargets_ = false;
};

}  // namespace eng::sdl
