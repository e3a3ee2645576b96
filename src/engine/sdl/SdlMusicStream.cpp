#include "engine/sdl/SdlMusicStream.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace eng::sdl {
namespace {

struct WavOverPcm {
  std::vector<uint8_t> header;
  const Pcm* pcm;
  Sint64 at = 0;

  Sint64 size() const { return Sint64(header.size() + pcm->samples.size() * 2); }
};

WavOverPcm& StreamOf(SDL_RWops* rw) { return *static_cast<WavOverPcm*>(rw->hidden.unknown.data1); }

}  // namespace

SDL_RWops* OpenWavStream(const Pcm& pcm) {
  if (SDL_BYTEORDER != SDL_LIL_ENDIAN) return nullptr;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = new WavOverPcm{WavHeader(pcm), &pcm};
  rw->size = [](SDL_RWops* rw) { return StreamOf(rw).size(); };
  rw->seek = [](SDL_RWops* rw, Sint64 offset, int whence) -> Sint64 {
    WavOverPcm& s = StreamOf(rw);
    const Sint64 from = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? s.at : s.size();
    if (from + offset < 0) return SDL_SetError("seek before the start");
    s.at = std::min(from + offset, s.size());
    return s.at;
  };
  rw->read = [](SDL_RWops* rw, void* to, size_t size, size_t count) -> size_t {
    WavOverPcm& s = StreamOf(rw);
    if (size == 0) return 0;
    const size_t n = std::min(count, size_t(s.size() - s.at) / size);
    auto* out = static_cast<uint8_t*>(to);
    const auto* samples = reinterpret_cast<const uint8_t*>(s.pcm->samples.data());
    for (size_t left = n * size; left > 0;) {
      const size_t at = size_t(s.at);
      const bool inHeader = at < s.header.size();
      const size_t chunk = std::min(left, inHeader ? s.header.size() - at : left);
      std::memcpy(out, inHeader ? s.header.data() + at : samples + (at - s.header.size()), chunk);
      out += chunk;
      left -= chunk;
      s.at += Sint64(chunk);
    }
    return n;
  };
  rw->write = [](SDL_RWops*, const void*, size_t, size_t) -> size_t { return 0; };
  rw->close = [](SDL_RWops* rw) {
    delete &StreamOf(rw);
    SDL_FreeRW(rw);
    return 0;
  };
  return rw;
}


}  // namespace eng::sdl
