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


namespace {

struct WavOverTrack {
  std::vector<uint8_t> header;
  TrackStream* track;
  Sint64 at = 0;
  std::vector<int16_t> frames;  // what one read asks the track for

  Sint64 size() const { return Sint64(header.size() + track->frames() * size_t(track->channels()) * 2); }
};

WavOverTrack& TrackOf(SDL_RWops* rw) { return *static_cast<WavOverTrack*>(rw->hidden.unknown.data1); }

}  // namespace

SDL_RWops* OpenWavStream(TrackStream& track) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = new WavOverTrack{WavHeader(track.sampleRate(), track.channels(), track.frames()), &track, 0, {}};
  rw->size = [](SDL_RWops* rw) { return TrackOf(rw).size(); };
  rw->seek = [](SDL_RWops* rw, Sint64 offset, int whence) -> Sint64 {
    WavOverTrack& s = TrackOf(rw);
    const Sint64 from = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? s.at : s.size();
    if (from + offset < 0) return SDL_SetError("seek before the start");
    s.at = std::min(from + offset, s.size());
    return s.at;
  };
  rw->read = [](SDL_RWops* rw, void* to, size_t size, size_t count) -> size_t {
    WavOverTrack& s = TrackOf(rw);
    if (size == 0) return 0;
    const size_t n = std::min(count, size_t(s.size() - s.at) / size);
    auto* out = static_cast<uint8_t*>(to);
    const size_t frameBytes = size_t(s.track->channels()) * 2;
    for (size_t left = n * size; left > 0;) {
      const size_t at = size_t(s.at);
      size_t chunk;
      if (at < s.header.size()) {
        chunk = std::min(left, s.header.size() - at);
        std::memcpy(out, s.header.data() + at, chunk);
      } else {
        // Whole frames around the bytes asked for, then the bytes themselves.
        const size_t byte = at - s.header.size(), first = byte / frameBytes;
        const size_t last = std::min((byte + left + frameBytes - 1) / frameBytes, s.track->frames());
        s.frames.resize((last - first) * size_t(s.track->channels()));
        s.track->Read(first, last - first, s.frames.data());
        std::vector<uint8_t> bytes(s.frames.size() * 2);
        for (size_t i = 0; i < s.frames.size(); ++i) {
          bytes[i * 2] = uint8_t(uint16_t(s.frames[i]) & 0xff);
          bytes[i * 2 + 1] = uint8_t(uint16_t(s.frames[i]) >> 8);
        }
        chunk = std::min(left, bytes.size() - (byte - first * frameBytes));
        std::memcpy(out, bytes.data() + (byte - first * frameBytes), chunk);
      }
      out += chunk;
      left -= chunk;
      s.at += Sint64(chunk);
    }
    return n;
  };
  rw->write = [](SDL_RWops*, const void*, size_t, size_t) -> size_t { return 0; };
  rw->close = [](SDL_RWops* rw) {
    delete &TrackOf(rw);
    SDL_FreeRW(rw);
    return 0;
  };
  return rw;
}

}  // namespace eng::sdl
