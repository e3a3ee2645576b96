#pragma once
// Sprite textures by name. SVG art is rasterised at the size it is drawn at, rounded up
// to a few steps so one sprite keeps only a handful of rasters; a raster at least as big
// as asked is reused. PNG art has its one size. A sprite without a readable file gets
// the placeholder (a magenta and white checker) and one log line.
#include <algorithm>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/WorkQueue.h"
#include "engine/render/SpriteAssets.h"
#include "engine/sdl/FlatSvg.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace eng::sdl {

struct SpriteTexture {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;  // texels
  bool placeholder = false;
  bool opaque = false;  // every texel's alpha is full
};

class SdlTextures {
 public:
  SdlTextures(SDL_Renderer* renderer, SpriteAssets& assets);
  ~SdlTextures();
  SdlTextures(const SdlTextures&) = delete;
  SdlTextures& operator=(const SdlTextures&) = delete;

  // A texture good for drawing the sprite this many pixels big; never null.
  const SpriteTexture& Get(const std::string& name, float pixelWidth, float pixelHeight);
  // The pixels behind Get's texture (RGBA32), kept from then on; nullptr for the
  // placeholder and built-ins.
  SDL_Surface* Pixels(const std::string& name, float pixelWidth, float pixelHeight);
  // Get's texture in shades of grey (a locked character), made once per raster.
  const SpriteTexture& Gray(const std::string& name, float pixelWidth, float pixelHeight);

  // Rasterises the sprite for this size on a worker thread, so its first show finds it
  // ready (a full-screen SVG costs 40-50 ms to rasterise). Get takes it over when asked.
  // withGray: its grey copy too (a locked character in the shop).
  void Prepare(const std::string& name, float pixelWidth, float pixelHeight, bool withGray = false);
  // Makes the texture of one finished Prepare, if any: once a frame, so art prepared for
  // later is uploaded a piece at a time, not all on the frame that first shows it.
  void UploadOnePrepared();
  // Where the renderer stretches on the CPU, a copy of the sprite at exactly w x h, made
  // on a worker: full-screen art is then copied 1:1 each frame instead of stretched
  // (19-25 ms at 1080x1920, and a blended stretch on the frame it first shows). The
  // copy stands in for the ladder's raster, which is made only if asked for. A new size
  // (a resized window) replaces the copy. Elsewhere the usual raster for that size is
  // prepared.
  void PrepareExact(const std::string& name, int w, int h);
  // The copy at exactly w x h (waiting for the worker making it, if one is); nullptr
  // while there is none at that size.
  const SpriteTexture* Exact(const std::string& name, int w, int h);

  const SpriteTexture& placeholder() const { return placeholder_; }
  const SpriteTexture& white() const { return white_; }
  SpriteAssets& assets() { return assets_; }
  size_t rasterCount() const;

  // The raster size for a wanted size: a step of the ladder, capped.
  static int StepFor(float pixels);

 private:
  struct Raster {
    int step = 0;
    SpriteTexture tex;
    SDL_Surface* surface = nullptr;
    bool pixelsKept = false;  // Pixels() was asked: the surface stays
  };
  struct Prepared {
    SDL_Surface* colour = nullptr;
    SDL_Surface* gray = nullptr;  // when asked for
    bool read = false;            // the file was read by the worker: bytes and flat are its
    std::string bytes;
    std::optional<FlatFill> flat;
  };
  struct Entry {
    std::vector<Raster> rasters;  // by step, ascending
    std::string bytes;            // the SVG file, read once
    std::optional<FlatFill> flat; // one opaque rectangle: no rasteriser needed
    bool broken = false;
    Task<Prepared> prepared;  // a worker's raster at preparedStep, not yet taken
    int preparedStep = 0;
    SpriteTexture exact;  // PrepareExact's copy
    Task<SDL_Surface*> exactPrepared;  // a worker's copy at exactW x exactH, not yet taken
    int exactW = 0, exactH = 0;  // the size last asked for
    int taskW = 0, taskH = 0;    // the size exactPrepared makes
    bool exactFailed = false;
  };

  Raster* Load(const std::string& name, Entry& entry, const SpriteFile& file, int step);
  // The SVG's pixels at this step (a flat one at its own tiny size); nullptr on failure.
  // Touches nothing but its arguments: workers call it too.
  static SDL_Surface* DecodeSvg(const std::string& bytes, const std::optional<FlatFill>& flat, int step);
  // Adds a decoded surface as the entry's raster at step; it takes the surface.
  Raster* AddRaster(const std::string& name, Entry& entry, const SpriteFile& file, SDL_Surface* surface, int step);
  bool ReadSvg(const std::string& name, Entry& entry, const SpriteFile& file);
  static std::string ReadFile(const std::string& path);  // workers call it too
  void TakePrepared(const std::string& name, Entry& entry);
  void TakeExact(const std::string& name, Entry& entry);
  // A grey copy of the pixels (RGBA32); nullptr on failure. Workers call it too.
  static SDL_Surface* GrayCopy(SDL_Surface* source);
  static std::string GrayKey(const std::string& name, int step) { return name + "@" + std::to_string(step); }
  // keepPixels: a raster made now keeps its surface (Gray reads it at once).
  Raster* Find(const std::string& name, float pixelWidth, float pixelHeight, bool keepPixels = false);
  SpriteTexture MakeTexture(SDL_Surface* surface, bool nearest);
  void MarkBroken(const std::string& name, Entry& entry, const std::string& why);

  SDL_Renderer* renderer_;
  SpriteAssets& assets_;
  std::unordered_map<std::string, Entry> entries_;
  // Names whose workers' results may be waiting: UploadOnePrepared looks at these only,
  // not at every sprite every frame.
  std::vector<std::string> pending_;
  std::unordered_map<std::string, SpriteTexture> gray_;  // by name and raster step
  SpriteTexture placeholder_;
  SpriteTexture white_;
  bool cpuStretch_ = false;  // SDL's software renderer
  // A scene's art is some forty sprites wanted within a frame or two: up to five at once.
  WorkQueue workers_{kBuildHasThreads ? std::clamp(int(std::thread::hardware_concurrency()) - 1, 2, 5) : 0};
};

}  // namespace eng::sdl
