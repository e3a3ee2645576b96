/*
 * Keeps rasterised SVGs as files made of a 48-byte header and bare RGBA rows. Store() and Load()
 * build the same file name from the SVG's hash, the kind and the size asked for, and Load()
 * believes a file only when header, length and checksum all agree. Each successful Load() renews
 * the file's time, and Prune() deletes by that time, oldest first. The folder and cap are shared
 * between threads under one lock, which is held just long enough to copy them, never during file
 * work.
 */
#include "engine/sdl/SdlArtCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/SafeFile.h"

namespace eng::sdl {
namespace {

constexpr char kMagic[8] = {'B', 'W', 'A', 'R', 'T', '0', '1', '\n'};

// Written and read as raw memory, so a change of field order or size makes existing files
// unreadable; change kMagic along with it.
struct Header {
  char magic[8];
  uint32_t rasteriser;  // SDL_image's version: another one may draw other pixels
  uint32_t width, height;
  uint32_t reserved;
  uint64_t svgHash, svgBytes;
  uint64_t checksum;  // of the pixels
};
static_assert(sizeof(Header) == 48);

std::mutex g_lock;
std::string g_folder;
uint64_t g_cap = ArtCache::kDefaultCapBytes;
std::atomic<bool> g_saidWriteFailed{false};

// 64-bit FNV-1a. The value is part of the file name and of the header, so another hash would
// orphan the files already kept.
uint64_t HashBytes(std::string_view bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ull;
  return h;
}

// Eight bytes a step: a full-screen raster is checked in about a millisecond.
uint64_t Checksum(const SDL_Surface* s) {
  uint64_t h = 0x84222325cbf29ce4ull;
  // Only the pixels count, not the padding up to the pitch, so surfaces with different pitches but
  // equal pixels agree. A row 3 pixels wide has 12 bytes: one 8-byte step, then four single ones.
  const size_t row = size_t(s->w) * 4;
  for (int y = 0; y < s->h; ++y) {
    const auto* p = static_cast<const unsigned char*>(s->pixels) + size_t(y) * size_t(s->pitch);
    size_t i = 0;
    for (; i + 8 <= row; i += 8) {
      uint64_t word;
      std::memcpy(&word, p + i, 8);
      h = (h ^ word) * 0x100000001b3ull;
      // Multiplying carries changes upwards only; the shift brings the high bits back down.
      h ^= h >> 29;
    }
    for (; i < row; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
  }
  return h;
}

bool ReadAll(int fd, char* to, size_t bytes) {
  while (bytes > 0) {
    const ssize_t n = read(fd, to, bytes);
    if (n < 0 && errno == EINTR) continue;
    // Zero is the end of the file, here a failure because bytes are still wanted.
    if (n <= 0) return false;
    to += n;
    bytes -= size_t(n);
  }
  return true;
}

uint32_t RasteriserVersion() {
  const SDL_version* v = IMG_Linked_Version();
  // Version 2.6.3 becomes 0x020603.
  return uint32_t(v->major) << 16 | uint32_t(v->minor) << 8 | uint32_t(v->patch);
}

// The file of a key in the folder; empty when the cache is off.
std::string PathIn(const std::string& folder, uint64_t svgHash, std::string_view kind, int w, int h) {
  if (folder.empty()) return {};
  char name[96];
  // Hash 0x2a, kind "fit" and 100 x 50 give "000000000000002a-fit-100x50.rgba". The precision is
  // needed because a string_view need not end in a null; with kind cut at 16 characters the name
  // always fits the buffer.
  std::snprintf(name, sizeof name, "%016llx-%.*s-%dx%d.rgba", static_cast<unsigned long long>(svgHash),
                int(std::min<size_t>(kind.size(), 16)), kind.data(), w, h);
  return folder + "/" + name;
}

void PruneFolder(const std::string& folder, uint64_t cap) {
  namespace fs = std::filesystem;
  std::error_code ec;
  struct Kept {
    fs::path path;
    uint64_t bytes;
    fs::file_time_type at;
  };
  std::vector<Kept> kept;
  uint64_t total = 0;
  const auto now = fs::file_time_type::clock::now();
  // The increment resets ec, so a file that vanishes during the walk is skipped without ending it.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    const auto at = it->last_write_time(ec);
    if (ec) continue;
    const std::string name = p.filename().string();
    // An interrupted write leaves its temporary file; a live one is seconds old.
    if (name.find(".tmp-") != std::string::npos) {
      if (now - at > std::chrono::minutes(10)) fs::remove(p, ec);
      continue;
    }
    // Other files in the folder are neither counted nor deleted.
    if (p.extension() != ".rgba") continue;
    const uint64_t bytes = it->file_size(ec);
    if (ec) continue;
    kept.push_back({p, bytes, at});
    total += bytes;
  }
  if (total <= cap) return;
  std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.at < b.at; });
  // With a cap of 100 and files of 60, 50 and 30, oldest first, the total is 140; deleting the
  // first leaves 80 and the loop stops. A file that cannot be removed still counts.
  for (const Kept& k : kept) {
    if (total <= cap) break;
    if (fs::remove(k.path, ec)) total -= k.bytes;
  }
}

}  // namespace

void ArtCache::SetFolder(const std::string& folder, uint64_t capBytes) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_folder = folder;
  g_cap = capBytes;
}

void ArtCache::Prune() {
  std::string folder;
  uint64_t cap = 0;
  {
    // Copied out so that the slow walk over the folder runs without the lock and holds up no
    // Load() or Store().
    std::lock_guard<std::mutex> hold(g_lock);
    folder = g_folder;
    cap = g_cap;
  }
  if (!folder.empty()) PruneFolder(folder, cap);
}

std::string ArtCache::Folder() {
  std::lock_guard<std::mutex> hold(g_lock);
  return g_folder;
}

std::string ArtCache::PathFor(std::string_view svg, std::string_view kind, int w, int h) {
  return PathIn(Folder(), HashBytes(svg), kind, w, h);
}

SDL_Surface* ArtCache::Load(std::string_view svg, std::string_view kind, int w, int h) {
  const std::string folder = Folder();
  if (folder.empty()) return nullptr;
  const uint64_t svgHash = HashBytes(svg);
  const std::string path = PathIn(folder, svgHash, kind, w, h);
  // Never waits on what is not a plain file (a FIFO at the name would hold the worker).
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0 && errno == ENOENT) return nullptr;  // not made yet
  Header head{};
  struct stat st {};
  SDL_Surface* surface = nullptr;
  bool good = fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              read(fd, &head, sizeof head) == ssize_t(sizeof head) &&
              std::memcmp(head.magic, kMagic, sizeof kMagic) == 0;
  // Kept apart from the other checks so that a file from another SDL_image can be dropped below
  // without a warning.
  const bool current = good && head.rasteriser == RasteriserVersion();
  // The length check comes before any pixels are allocated: 100 x 50 must be 48 + 20000 = 20048
  // bytes. The products are 64-bit, so they cannot wrap. The header's size is not compared with w
  // and h, since a fitted raster may be smaller than the box asked for.
  good = current && head.svgHash == svgHash && head.svgBytes == svg.size() && head.width > 0 &&
         head.height > 0 && head.width <= 16384 && head.height <= 16384 &&
         uint64_t(st.st_size) == sizeof head + uint64_t(head.width) * head.height * 4;
  if (good) surface = SDL_CreateRGBSurfaceWithFormat(0, int(head.width), int(head.height), 32, SDL_PIXELFORMAT_RGBA32);
  if (surface) {
    const size_t row = size_t(head.width) * 4;
    if (size_t(surface->pitch) == row) {  // one read, not one a row
      good = ReadAll(fd, static_cast<char*>(surface->pixels), row * size_t(surface->h));
    } else {
      for (int y = 0; y < surface->h && good; ++y)
        good = ReadAll(fd, static_cast<char*>(surface->pixels) + size_t(y) * size_t(surface->pitch), row);
    }
    good = good && Checksum(surface) == head.checksum;
  }
  if (fd >= 0) close(fd);
  if (good && surface) {
    utimensat(AT_FDCWD, path.c_str(), nullptr, 0);  // read now: the last to go
    return surface;
  }
  if (surface) SDL_FreeSurface(surface);
  // Another SDL_image's file is simply stale; anything else is damage worth a line.
  if (!current && std::memcmp(head.magic, kMagic, sizeof kMagic) == 0) {
    unlink(path.c_str());
    return nullptr;
  }
  Log::Warning("Art cache: " + path + " does not read back whole; rasterising the art again");
  unlink(path.c_str());
  return nullptr;
}

void ArtCache::Store(std::string_view svg, std::string_view kind, int w, int h, const SDL_Surface* surface) {
  const std::string folder = Folder();
  // The header has no field for the pixel format, and Load() takes the rows as RGBA32, so nothing
  // else may be written.
  if (folder.empty() || !surface || surface->format->format != SDL_PIXELFORMAT_RGBA32 || surface->w <= 0 ||
      surface->h <= 0)
    return;
  const uint64_t svgHash = HashBytes(svg);
  const std::string path = PathIn(folder, svgHash, kind, w, h);
  Header head{};
  std::memcpy(head.magic, kMagic, sizeof kMagic);
  head.rasteriser = RasteriserVersion();
  head.width = uint32_t(surface->w);
  head.height = uint32_t(surface->h);
  head.svgHash = svgHash;
  head.svgBytes = svg.size();
  head.checksum = Checksum(surface);
  std::string bytes(reinterpret_cast<const char*>(&head), sizeof head);
  const size_t row = size_t(surface->w) * 4;
  bytes.reserve(sizeof head + row * size_t(surface->h));
  // Rows are packed without their padding, which is the layout Load() expects.
  for (int y = 0; y < surface->h; ++y)
    bytes.append(static_cast<const char*>(surface->pixels) + size_t(y) * size_t(surface->pitch), row);
  std::string why;
  // Written aside and renamed: a reader never sees half a file.
  if (Paths::EnsureDir(folder) ? SafeFile::Replace(path, bytes, why) : (why = "no folder", false)) return;
  // exchange() returns the old value, so of several workers failing at once just one logs.
  if (!g_saidWriteFailed.exchange(true))
    Log::Warning("Art cache: cannot write in " + folder + " (" + why + "); art is rasterised at every launch");
}

}  // namespace eng::sdl
