/*
 * Turns sprite names into textures: SVG art is rasterised at steps of a size ladder, PNG art is
 * loaded once at its own size. Get, Gray and Pixels go through Find, which reuses a raster that is
 * large enough or makes one on the spot. Prepare and PrepareExact move reading and rasterising to
 * workers_, whose results are surfaces; textures are made from them in TakePrepared and TakeExact,
 * on the caller's side. UploadOnePrepared collects finished work bit by bit, while Find and Exact
 * wait for work they need at once. Each name's state lives in its Entry, and a broken one is not
 * tried again but drawn as the placeholder.
 */
#include "engine/sdl/SdlTextures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/sdl/SdlArtCache.h"
#include "engine/sdl/SdlBlendCopy.h"

namespace eng::sdl {
namespace {

// Must stay ascending: StepFor takes the first step that is large enough, and the last one is the
// cap.
constexpr int kSteps[] = {32, 64, 128, 192, 256, 384, 512, 768, 1024, 1536, 2048, 3072, 4096};

// RGBA32 means the bytes R, G, B, A in memory on either endianness, which is what lets AlphaOf and
// GrayCopy index them directly.
SDL_Surface* MakeRgbaSurface(int w, int h) { return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32); }

// Converts to RGBA32 and frees the original; nullptr stays nullptr.
SDL_Surface* ToRgba(SDL_Surface* s) {
  if (!s || s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  return converted;
}

void FillPixels(SDL_Surface* s, Uint32 (*color)(int x, int y, const SDL_PixelFormat* f)) {
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) row[x] = color(x, y, s->format);
  }
  SDL_UnlockSurface(s);
}

struct AlphaSpan {
  bool anyShown = false;  // some texel not fully transparent
  bool allOpaque = true;  // every texel fully opaque
};

// Expects RGBA32. Rows are scanned until one texel is known to be shown and one not opaque,
// because nothing further can change the answer; a fully opaque picture is read to its end.
AlphaSpan AlphaOf(SDL_Surface* s) {
  AlphaSpan span;
  SDL_LockSurface(s);
  for (int y = 0; y < s->h && (span.allOpaque || !span.anyShown); ++y) {
    const auto* row = reinterpret_cast<const Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      const Uint8 a = row[x * 4 + 3];
      span.anyShown |= a != 0;
      span.allOpaque &= a == 255;
    }
  }
  SDL_UnlockSurface(s);
  return span;
}

}  // namespace

// Rounds a drawn size up to a step, so small changes in size share a raster: 100 gives 128 and 300
// gives 384. Anything above 4096 gets 4096 and is stretched when drawn.
int SdlTextures::StepFor(float pixels) {
  for (int step : kSteps)
    if (float(step) >= pixels) return step;
  return kSteps[std::size(kSteps) - 1];
}

SdlTextures::SdlTextures(SDL_Renderer* renderer, SpriteAssets& assets) : renderer_(renderer), assets_(assets) {
  SDL_RendererInfo info;
  // Only the software renderer gets copies at the exact drawn size; with any other, or when the
  // query fails, PrepareExact falls back to Prepare.
  cpuStretch_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  SDL_Surface* checker = MakeRgbaSurface(16, 16);
  FillPixels(checker, [](int x, int y, const SDL_PixelFormat* f) {
    bool magenta = ((x / 4) + (y / 4)) % 2 == 0;
    return magenta ? SDL_MapRGBA(f, 255, 0, 255, 255) : SDL_MapRGBA(f, 255, 255, 255, 255);
  });
  // Nearest scaling keeps the checker's 4-pixel squares sharp when it is blown up.
  placeholder_ = MakeTexture(checker, true);
  placeholder_.placeholder = true;
  SDL_FreeSurface(checker);
  SDL_Surface* white = MakeRgbaSurface(4, 4);
  FillPixels(white, [](int, int, const SDL_PixelFormat* f) { return SDL_MapRGBA(f, 255, 255, 255, 255); });
  white_ = MakeTexture(white, false);
  SDL_FreeSurface(white);
}

SdlTextures::~SdlTextures() {
  // Comes first so that no job is still running while the entries are taken apart. A finished
  // result nobody took still owns its surfaces, so they are freed below.
  workers_.Stop();  // what no worker has started is not made now
  for (auto& [name, entry] : entries_) {
    if (entry.prepared.ready()) {
      const Prepared p = entry.prepared.Take();
      if (p.colour) SDL_FreeSurface(p.colour);
      if (p.gray) SDL_FreeSurface(p.gray);
    }
    if (entry.exactPrepared.ready())
      if (SDL_Surface* s = entry.exactPrepared.Take()) SDL_FreeSurface(s);
    if (entry.exact.texture) SDL_DestroyTexture(entry.exact.texture);
    for (Raster& r : entry.rasters) {
      if (r.tex.texture) SDL_DestroyTexture(r.tex.texture);
      if (r.surface) SDL_FreeSurface(r.surface);
    }
  }
  for (auto& [key, tex] : gray_)
    if (tex.texture) SDL_DestroyTexture(tex.texture);
  if (placeholder_.texture) SDL_DestroyTexture(placeholder_.texture);
  if (white_.texture) SDL_DestroyTexture(white_.texture);
}

size_t SdlTextures::rasterCount() const {
  size_t n = 0;
  for (const auto& [name, entry] : entries_) n += entry.rasters.size();
  return n;
}

// The surface stays the caller's to free. On failure the texture is null, which callers have to
// check.
SpriteTexture SdlTextures::MakeTexture(SDL_Surface* surface, bool nearest) {
  SpriteTexture t;
  t.texture = TextureWithPixels(renderer_, surface);
  if (!t.texture) return t;
  SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t.texture, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  t.width = surface->w;
  t.height = surface->h;
  return t;
}

// The flag in the entry stops Find, Prepare and PrepareExact from trying again, so the warning
// isn't repeated every frame.
void SdlTextures::MarkBroken(const std::string& name, Entry& entry, const std::string& why) {
  entry.broken = true;
  assets_.MarkBroken(name);
  Log::Warning("Sprite '" + name + "': " + why + "; drawing a placeholder");
}

// Also runs on worker threads, so it must not touch the renderer, the entries or any other member.
// The surface returned belongs to the caller and is null on failure.
SDL_Surface* SdlTextures::DecodeSvg(const std::string& bytes, const std::optional<FlatFill>& flat, int step) {
  if (flat) {
    // The view box's own shape keeps the art's aspect for images that preserve it.
    const FlatFill fill = *flat;
    const int longest = std::max(fill.width, fill.height), cap = 16;
    // Scaled down to at most 16 on the longer side: a 1080x1920 fill becomes 9x16. A 1000x10 one
    // would round to height 0, hence the minimum of 1.
    const int w = std::max(1, fill.width * std::min(longest, cap) / longest);
    const int h = std::max(1, fill.height * std::min(longest, cap) / longest);
    SDL_Surface* s = MakeRgbaSurface(w, h);
    if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, fill.r, fill.g, fill.b, 255));
    return s;
  }
  // The label keeps these apart from PrepareExact's "exact" copies, which can have the same bytes
  // and size but are stretched to fill it.
  if (SDL_Surface* kept = ArtCache::Load(bytes, "fit", step, step)) return kept;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, step, step) : nullptr;
  if (rw) SDL_RWclose(rw);
  surface = ToRgba(surface);
  ArtCache::Store(bytes, "fit", step, step, surface);
  return surface;
}

// A file that can't be opened gives an empty string, which callers treat as unreadable.
std::string SdlTextures::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The bytes stay in the entry once read, so another step, or Pixels decoding again, needs no file
// access. Empty bytes mean not read yet.
bool SdlTextures::ReadSvg(const std::string& name, Entry& entry, const SpriteFile& file) {
  if (!entry.bytes.empty()) return true;
  entry.bytes = ReadFile(file.path);
  if (entry.bytes.empty()) {
    MarkBroken(name, entry, "cannot read " + file.path);
    return false;
  }
  entry.flat = ReadFlatSvg(entry.bytes);
  return true;
}

// The step only labels a PNG's raster, as the file has one size. The raster returned still holds
// its surface, and the caller frees it or keeps it.
SdlTextures::Raster* SdlTextures::Load(const std::string& name, Entry& entry, const SpriteFile& file, int step) {
  SDL_Surface* surface = nullptr;
  if (file.kind == SpriteFileKind::Svg) {
    if (!ReadSvg(name, entry, file)) return nullptr;
    // A flat raster is good for every size: it is never asked for again.
    if (entry.flat) step = kSteps[std::size(kSteps) - 1];
    surface = DecodeSvg(entry.bytes, entry.flat, step);
  } else {
    surface = ToRgba(IMG_Load(file.path.c_str()));
  }
  return AddRaster(name, entry, file, surface, step);
}

// Takes over the surface on every path: it is freed on failure and otherwise handed to the new
// raster.
SdlTextures::Raster* SdlTextures::AddRaster(const std::string& name, Entry& entry, const SpriteFile& file,
                                            SDL_Surface* surface, int step) {
  if (!surface || surface->w <= 0 || surface->h <= 0) {
    if (surface) SDL_FreeSurface(surface);
    MarkBroken(name, entry, "cannot load " + file.path + " (" + IMG_GetError() + ")");
    return nullptr;
  }
  // nanosvg skips what it does not support (<text>, <use>, rgba colours): art that comes
  // out fully transparent is broken art, and the checker says so on screen.
  const AlphaSpan alpha = AlphaOf(surface);
  if (!alpha.anyShown) {
    SDL_FreeSurface(surface);
    MarkBroken(name, entry, file.path + " draws nothing (features the SVG reader skips?)");
    return nullptr;
  }
  Raster raster;
  raster.step = step;
  raster.tex = MakeTexture(surface, false);
  raster.tex.opaque = alpha.allOpaque;
  raster.surface = surface;  // the caller decides whether it stays
  if (!raster.tex.texture) {
    SDL_FreeSurface(surface);
    MarkBroken(name, entry, std::string("cannot make a texture (") + SDL_GetError() + ")");
    return nullptr;
  }
  // Keeps rasters ascending by step, so the first match in Find is the smallest that fits. The
  // insert may move the others, so a Raster pointer or a reference to its texture is good only
  // until the next raster of that sprite is added.
  auto at = std::lower_bound(entry.rasters.begin(), entry.rasters.end(), step,
                             [](const Raster& r, int s) { return r.step < s; });
  return &*entry.rasters.insert(at, raster);
}

void SdlTextures::Prepare(const std::string& name, float pixelWidth, float pixelHeight, bool withGray) {
  const SpriteFile& file = assets_.Find(name);
  if (file.kind != SpriteFileKind::Svg) return;
  Entry& entry = entries_[name];
  // One job per sprite at a time: while a result is waiting, another size is not queued, and Find
  // makes that one itself if it is needed.
  if (entry.broken || entry.prepared.valid() || entry.flat) return;
  if (cpuStretch_ && entry.exactW > 0 && !entry.exactFailed) return;  // its copy stands in
  const int step = StepFor(std::max(pixelWidth, pixelHeight));
  for (const Raster& r : entry.rasters)
    if (r.step >= step) return;
  entry.preparedStep = step;
  // A file not read yet is read by the worker too: a scene's art is some forty files.
  pending_.push_back(name);
  // The job gets copies of the bytes and path and never sees the Entry, which the calling side may
  // change meanwhile. The step is kept in preparedStep for TakePrepared.
  entry.prepared = workers_.Submit([bytes = entry.bytes, path = file.path, step, withGray] {
    Prepared p;
    if (bytes.empty()) {
      p.read = true;
      p.bytes = ReadFile(path);
      p.flat = ReadFlatSvg(p.bytes);
      if (p.bytes.empty() || p.flat) return p;  // nothing to rasterise
    }
    p.colour = DecodeSvg(p.read ? p.bytes : bytes, std::nullopt, step);
    if (withGray && p.colour) p.gray = GrayCopy(p.colour);
    return p;
  });
}

// Waits if the job is still running. Must run before Find searches the rasters, or the same art
// would be rasterised twice.
void SdlTextures::TakePrepared(const std::string& name, Entry& entry) {
  if (!entry.prepared.valid()) return;
  Prepared p = entry.prepared.Take();  // ready by now, unless asked for at once
  const SpriteFile& file = assets_.Find(name);
  // The bytes may have been read by PrepareExact while the job ran; then the entry's own are kept.
  if (p.read && entry.bytes.empty()) {
    if (p.bytes.empty()) {
      MarkBroken(name, entry, "cannot read " + file.path);
      return;
    }
    entry.bytes = std::move(p.bytes);
    entry.flat = p.flat;
  }
  if (entry.flat) {  // filled, never rasterised
    if (p.colour) SDL_FreeSurface(p.colour);
    if (p.gray) SDL_FreeSurface(p.gray);
    return;
  }
  // A null colour surface is handled here too: AddRaster marks the sprite broken and returns null,
  // and the grey surface is still freed below.
  Raster* r = AddRaster(name, entry, file, p.colour, entry.preparedStep);
  if (p.gray) {
    if (r && !gray_.count(GrayKey(name, r->step))) {
      SpriteTexture tex = MakeTexture(p.gray, false);
      if (tex.texture) gray_[GrayKey(name, r->step)] = tex;
    }
    SDL_FreeSurface(p.gray);
  }
  // The texture has the pixels now. Pixels decodes them again for a sprite that needs them.
  if (r && r->surface) {
    SDL_FreeSurface(r->surface);
    r->surface = nullptr;
  }
}

// Makes at most one result into textures per call, which spreads the cost of a scene's art over
// several calls. A name may be listed twice, once for each kind of job, and stays until neither is
// outstanding.
void SdlTextures::UploadOnePrepared() {
  for (size_t i = 0; i < pending_.size();) {
    const std::string name = pending_[i];
    Entry& entry = entries_[name];
    if (!entry.prepared.valid() && !entry.exactPrepared.valid()) {  // taken meanwhile
      // The next name slides into slot i, so i is not advanced.
      pending_.erase(pending_.begin() + std::ptrdiff_t(i));
      continue;
    }
    if (entry.prepared.ready()) {
      TakePrepared(name, entry);
      return;
    }
    if (entry.exactPrepared.ready()) {
      TakeExact(name, entry);
      return;
    }
    ++i;
  }
}

// exactW and exactH hold the size wanted last, taskW and taskH the size being made. The wanted
// size is stored before the early return for a running job, so that TakeExact can see the
// difference.
void SdlTextures::PrepareExact(const std::string& name, int w, int h) {
  if (w <= 0 || h <= 0) return;
  if (!cpuStretch_) {
    Prepare(name, float(w), float(h));
    return;
  }
  const SpriteFile& file = assets_.Find(name);
  if (file.kind != SpriteFileKind::Svg) return;
  Entry& entry = entries_[name];
  // Flat art is a fill already.
  if (entry.broken || entry.exactFailed || !ReadSvg(name, entry, file) || entry.flat) return;
  entry.exactW = w, entry.exactH = h;
  // One copy is made at a time: a size asked for meanwhile (a window dragged bigger) is
  // made once that one is taken.
  if (entry.exactPrepared.valid() || (entry.exact.width == w && entry.exact.height == h)) return;
  entry.taskW = w, entry.taskH = h;
  pending_.push_back(name);
  entry.exactPrepared = workers_.Submit([bytes = entry.bytes, w, h]() -> SDL_Surface* {
    if (SDL_Surface* kept = ArtCache::Load(bytes, "exact", w, h)) return kept;
    // Stretched from the raster the ladder would draw it from: the same pixels as before.
    SDL_Surface* raster = DecodeSvg(bytes, std::nullopt, StepFor(float(std::max(w, h))));
    SDL_Surface* copy = raster ? MakeRgbaSurface(w, h) : nullptr;
    if (copy && SDL_SoftStretchLinear(raster, nullptr, copy, nullptr) != 0) {
      SDL_FreeSurface(copy);
      copy = nullptr;
    }
    if (raster) SDL_FreeSurface(raster);
    ArtCache::Store(bytes, "exact", w, h, copy);
    return copy;
  });
}

// The old copy is replaced only once the new one exists. After a failure exactFailed stays set,
// which also lets Prepare queue ladder rasters for this sprite again.
void SdlTextures::TakeExact(const std::string& name, Entry& entry) {
  if (!entry.exactPrepared.valid()) return;
  SDL_Surface* copy = entry.exactPrepared.Take();
  SpriteTexture tex;
  if (copy) {
    tex = MakeTexture(copy, false);
    tex.opaque = AlphaOf(copy).allOpaque;
    SDL_FreeSurface(copy);
  }
  if (!tex.texture) {
    // The ladder's raster draws it instead, from now on.
    entry.exactFailed = true;
    if (entry.exact.texture) SDL_DestroyTexture(entry.exact.texture);
    entry.exact = {};
    Log::Warning("Sprite '" + name + "': no copy at " + std::to_string(entry.taskW) + "x" +
                 std::to_string(entry.taskH) + " (" + SDL_GetError() + "); stretching it each frame");
    return;
  }
  if (entry.exact.texture) SDL_DestroyTexture(entry.exact.texture);
  entry.exact = tex;
  // If 800x600 was being made when 1000x750 was asked for, the 800x600 copy is stored and the
  // larger one is queued now.
  if (entry.exact.width != entry.exactW || entry.exact.height != entry.exactH)
    PrepareExact(name, entry.exactW, entry.exactH);  // asked for while this one was made
}

// Null means there is no copy of exactly this size, and the caller has to draw the sprite another
// way. Looks up without creating an entry; the pointer's texture changes when a later copy is
// taken.
const SpriteTexture* SdlTextures::Exact(const std::string& name, int w, int h) {
  auto found = entries_.find(name);
  if (found == entries_.end()) return nullptr;
  Entry& entry = found->second;
  // Waits for a worker making this very copy; any other is taken when done.
  if (entry.exactPrepared.valid() && entry.taskW == w && entry.taskH == h) TakeExact(name, entry);
  return entry.exact.texture && entry.exact.width == w && entry.exact.height == h ? &entry.exact : nullptr;
}

// Null covers broken art and kinds without a file. A raster above the wanted step is good enough:
// for 300 pixels the step is 384, and an existing 512 is used without making another.
SdlTextures::Raster* SdlTextures::Find(const std::string& name, float pixelWidth, float pixelHeight, bool keepPixels) {
  const SpriteFile& file = assets_.Find(name);
  if (file.kind != SpriteFileKind::Svg && file.kind != SpriteFileKind::Png) return nullptr;
  Entry& entry = entries_[name];
  if (entry.broken) return nullptr;
  if (file.kind == SpriteFileKind::Png) {
    if (!entry.rasters.empty()) return &entry.rasters.front();
    Raster* r = Load(name, entry, file, 0);
    if (r && r->surface) {
      SDL_FreeSurface(r->surface);
      r->surface = nullptr;
    }
    return r;
  }
  TakePrepared(name, entry);
  // Checked again because TakePrepared may just have marked the sprite broken.
  if (entry.broken) return nullptr;
  int step = StepFor(std::max(pixelWidth, pixelHeight));
  for (Raster& r : entry.rasters)
    if (r.step >= step) return &r;
  Raster* r = Load(name, entry, file, step);
  if (r && r->surface && !keepPixels) {
    SDL_FreeSurface(r->surface);
    r->surface = nullptr;
  }
  return r;
}

const SpriteTexture& SdlTextures::Get(const std::string& name, float pixelWidth, float pixelHeight) {
  if (Raster* r = Find(name, pixelWidth, pixelHeight)) return r->tex;
  return assets_.Find(name).kind == SpriteFileKind::BuiltinWhite ? white_ : placeholder_;
}

// The surface belongs to the raster, so callers must not free it. pixelsKept records that somebody
// wants it to stay, which Gray respects.
SDL_Surface* SdlTextures::Pixels(const std::string& name, float pixelWidth, float pixelHeight) {
  Raster* r = Find(name, pixelWidth, pixelHeight);
  if (!r) return nullptr;
  r->pixelsKept = true;
  if (r->surface) return r->surface;
  // Decode again at the raster's own size: only sprites that need their pixels keep them.
  const SpriteFile& file = assets_.Find(name);
  Entry& entry = entries_[name];
  SDL_Surface* surface = nullptr;
  if (file.kind == SpriteFileKind::Svg) {
    surface = DecodeSvg(entry.bytes, entry.flat, r->step);
  } else if (file.kind == SpriteFileKind::Png) {
    surface = ToRgba(IMG_Load(file.path.c_str()));
  }
  r->surface = surface;
  return r->surface;
}

SDL_Surface* SdlTextures::GrayCopy(SDL_Surface* source) {
  SDL_Surface* copy = source ? SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (!copy) return nullptr;
  SDL_LockSurface(copy);
  for (int y = 0; y < copy->h; ++y) {
    Uint8* px = static_cast<Uint8*>(copy->pixels) + y * copy->pitch;
    for (int x = 0; x < copy->w; ++x, px += 4) {
      // The weights add up to 256, so the shift by 8 leaves white at 255, while pure red gives 76.
      // Alpha is not touched.
      auto luma = Uint8((px[0] * 77 + px[1] * 150 + px[2] * 29) >> 8);
      px[0] = px[1] = px[2] = luma;
    }
  }
  SDL_UnlockSurface(copy);
  return copy;
}

const SpriteTexture& SdlTextures::Gray(const std::string& name, float pixelWidth, float pixelHeight) {
  // A raster made here keeps its pixels for the grey copy: one rasterising, not two.
  Raster* r = Find(name, pixelWidth, pixelHeight, true);
  if (!r) return Get(name, pixelWidth, pixelHeight);
  const std::string key = GrayKey(name, r->step);
  if (auto it = gray_.find(key); it != gray_.end()) return it->second;
  // Pixels sets pixelsKept, so the earlier value is saved and put back; otherwise one grey copy
  // would hold the surface in memory for good.
  const bool kept = r->pixelsKept;
  // The raster just found also satisfies the search inside Pixels, so nothing is inserted and r
  // stays valid.
  SDL_Surface* copy = GrayCopy(Pixels(name, pixelWidth, pixelHeight));
  r->pixelsKept = kept;
  if (!kept && r->surface) {
    SDL_FreeSurface(r->surface);
    r->surface = nullptr;
  }
  if (!copy) return r->tex;
  SpriteTexture tex = MakeTexture(copy, false);
  SDL_FreeSurface(copy);
  return gray_[key] = tex.texture ? tex : r->tex;
}

}  // namespace eng::sdl
