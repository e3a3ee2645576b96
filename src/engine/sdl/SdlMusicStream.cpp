/*
 * Presents audio samples as a seekable WAV file that SDL can read through an SDL_RWops. The
 * callbacks OpenWav installs keep one byte position over the header followed by the samples, and
 * ask the WavFile behind them for sample bytes only past the header. One source copies from
 * samples already in memory, the other has a track produce the frames around each request. Closing
 * the stream frees the source object.
 */
#include "engine/sdl/SdlMusicStream.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace eng::sdl {
namespace {

// A read-only WAV file: its header, then the samples' bytes as a source gives them.
struct WavFile {
  explicit WavFile(std::vector<uint8_t> h) : header(std::move(h)) {}
  // Virtual because close deletes the source through this base type.
  virtual ~WavFile() = default;
  virtual Sint64 SampleBytes() const = 0;
  // The n bytes of the samples from byte `from` on.
  virtual void CopySamples(size_t from, uint8_t* out, size_t n) = 0;
  Sint64 size() const { return Sint64(header.size()) + SampleBytes(); }

  std::vector<uint8_t> header;
  Sint64 at = 0;
};

// The samples where they lie (the host is little-endian, as the file).
struct PcmWav final : WavFile {
  PcmWav(const Pcm& p) : WavFile(WavHeader(p)), pcm(p) {}
  Sint64 SampleBytes() const override { return Sint64(pcm.samples.size() * 2); }
  void CopySamples(size_t from, uint8_t* out, size_t n) override {
    std::memcpy(out, reinterpret_cast<const uint8_t*>(pcm.samples.data()) + from, n);
  }
  const Pcm& pcm;
};

// Samples asked of a track made as it plays: whole frames around the bytes asked for.
struct TrackWav final : WavFile {
  explicit TrackWav(TrackStream& t)
      : WavFile(WavHeader(t.sampleRate(), t.channels(), t.frames())), track(t) {}
  Sint64 SampleBytes() const override { return Sint64(track.frames() * FrameBytes()); }
  // With 4-byte frames, from = 6 and n = 5 give first = 1, last = 14 / 4 = 3 and skip = 2: two
  // frames are read and their first two bytes passed over.
  void CopySamples(size_t from, uint8_t* out, size_t n) override {
    const size_t first = from / FrameBytes();
    const size_t last = std::min((from + n + FrameBytes() - 1) / FrameBytes(), track.frames());
    frames.resize((last - first) * size_t(track.channels()));
    track.Read(first, last - first, frames.data());
    const size_t skip = from - first * FrameBytes();
    if (SDL_BYTEORDER == SDL_LIL_ENDIAN) {  // the samples' bytes are the file's already
      std::memcpy(out, reinterpret_cast<const uint8_t*>(frames.data()) + skip, n);
      return;
    }
    for (size_t i = 0; i < n; ++i) {
      // Byte 3 is the high half of sample 1.
      const size_t b = skip + i;
      const uint16_t sample = uint16_t(frames[b / 2]);
      out[i] = uint8_t(b % 2 == 0 ? sample & 0xff : sample >> 8);  // little-endian on any host
    }
  }
  size_t FrameBytes() const { return size_t(track.channels()) * 2; }

  TrackStream& track;
  std::vector<int16_t> frames;  // what one read asks the track for
};

WavFile& FileOf(SDL_RWops* rw) { return *static_cast<WavFile*>(rw->hidden.unknown.data1); }

SDL_RWops* OpenWav(std::unique_ptr<WavFile> file) {
  SDL_RWops* rw = SDL_AllocRW();
  // The file is still owned by the unique_ptr here, so this return frees it.
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = file.release();
  rw->size = [](SDL_RWops* rw) { return FileOf(rw).size(); };
  rw->seek = [](SDL_RWops* rw, Sint64 offset, int whence) -> Sint64 {
    WavFile& f = FileOf(rw);
    // Any whence other than SET or CUR counts from the end.
    const Sint64 from = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? f.at : f.size();
    if (from + offset < 0) return SDL_SetError("seek before the start");
    // Stopping at the end keeps size() - at from going negative in read.
    f.at = std::min(from + offset, f.size());
    return f.at;
  };
  rw->read = [](SDL_RWops* rw, void* to, size_t size, size_t count) -> size_t {
    WavFile& f = FileOf(rw);
    if (size == 0) return 0;
    // Whole items only: with 10 bytes left and size 4, at most 2 items are read and the last 2
    // bytes stay.
    const size_t n = std::min(count, size_t(f.size() - f.at) / size);
    auto* out = static_cast<uint8_t*>(to);
    // At most two rounds: the rest of the header, then samples.
    for (size_t left = n * size; left > 0;) {
      const size_t at = size_t(f.at);
      size_t chunk;
      if (at < f.header.size()) {
        chunk = std::min(left, f.header.size() - at);
        std::memcpy(out, f.header.data() + at, chunk);
      } else {
        chunk = left;
        f.CopySamples(at - f.header.size(), out, chunk);
      }
      out += chunk;
      left -= chunk;
      f.at += Sint64(chunk);
    }
    return n;
  };
  rw->write = [](SDL_RWops*, const void*, size_t, size_t) -> size_t { return 0; };
  rw->close = [](SDL_RWops* rw) {
    delete &FileOf(rw);
    SDL_FreeRW(rw);
    return 0;
  };
  return rw;
}

}  // namespace

SDL_RWops* OpenWavStream(const Pcm& pcm) {
  // PcmWav copies bytes in host order without swapping.
  if (SDL_BYTEORDER != SDL_LIL_ENDIAN) return nullptr;
  return OpenWav(std::make_unique<PcmWav>(pcm));
}

SDL_RWops* OpenWavStream(TrackStream& track) { return OpenWav(std::make_unique<TrackWav>(track)); }

}  // namespace eng::sdl
