#pragma once
// SVG rasters kept on disk between launches. Rasterising a scene's art is about a tenth of
// a short session's CPU (a full-screen backdrop alone 40-70 ms at 1080x1920); reading the
// pixels back costs a few milliseconds. A file is named after the SVG's bytes and the size
// asked for, and its header holds the rasteriser's version and a checksum of the pixels:
// a file that does not read back exactly is removed (one log line) and the art rasterised
// again. Off until a folder is set.
#include <cstdint>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace eng::sdl {

class ArtCache {
 public:
  static constexpr uint64_t kDefaultCapBytes = 256ull << 20;

  // Where the files go; empty turns the cache off. Set before workers rasterise.
  static void SetFolder(const std::string& folder, uint64_t capBytes = kDefaultCapBytes);
  static std::string Folder();
  // Files past the cap go, least recently read first, and leftovers of interrupted writes
  // too: when the window closes, off the launch's way (a stat of every file).
  static void Prune();

  // The raster kept for this SVG, kind ("fit": fitted in w x h; "exact": stretched to it)
  // and size: an RGBA32 surface the caller frees, or nullptr.
  static SDL_Surface* Load(std::string_view svg, std::string_view kind, int w, int h);
  // Keeps an RGBA32 surface for the key; a failure to write says so once and is otherwise
  // harmless.
  static void Store(std::string_view svg, std::string_view kind, int w, int h, const SDL_Surface* surface);

  // The file that holds (or would hold) the key: for tests and the log.
  static std::string PathFor(std::string_view svg, std::string_view kind, int w, int h);
};

}  // namespace eng::sdl
