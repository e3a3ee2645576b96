#include "engine/sdl/SdlClipBank.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>

#include "engine/audio/Pcm.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"

namespace eng::sdl {
namespace {

// Closing the source ourselves: the mixer leaves it open when it cannot read the data.
Mix_Chunk* LoadChunk(SDL_RWops* source) {
  if (!source) return nullptr;
  Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 0);
  SDL_RWclose(source);
  return chunk;
}

}  // namespace

uint16_t NativeSigned16() { return AUDIO_S16SYS; }

SdlClipBank::SdlClipBank(std::string soundsDir, DeviceFormat device) : dir_(std::move(soundsDir)), device_(device) {}

SdlClipBank::~SdlClipBank() {
  for (auto& [name, clip] : clips_) {
    // A pitched chunk points into its entry's samples, so it is freed while that vector is still
    // alive.
    for (Pitched& p : clip.pitched)
      if (p.chunk) Mix_FreeChunk(p.chunk);
    if (clip.base) Mix_FreeChunk(clip.base);
  }
}

// Rounds a pitch to hundredths, so close values share one copy: 1.504 gives 150. Results run from
// 25 to 400, and a NaN or infinite pitch counts as 100, unpitched.
int SdlClipBank::PitchKey(float pitch) {
  if (!std::isfinite(pitch)) return 100;
  return int(std::lround(std::clamp(pitch, 0.25f, 4.0f) * 100));
}

// Finishes every pending clip before counting, so it can block on the worker threads.
size_t SdlClipBank::chunkCount() {
  while (!pending_.empty()) {
    // A copy, because Load may erase the entry that holds this key.
    const std::string name = pending_.begin()->first;
    Load(name);
    pending_.erase(name);  // a sound file that turned up meanwhile leaves its synthesis unused
  }
  size_t n = 0;
  for (const auto& [name, clip] : clips_) {
    n += clip.base ? 1 : 0;
    for (const Pitched& p : clip.pitched) n += p.chunk ? 1 : 0;
  }
  return n;
}

Mix_Chunk* SdlClipBank::Get(const std::string& name, float pitch) {
  Clip& clip = Load(name);
  if (!clip.base) return nullptr;
  const int key = PitchKey(pitch);
  if (key == 100) return clip.base;
  for (const Pitched& p : clip.pitched)
    if (p.key == key) return p.chunk ? p.chunk : clip.base;
  return Pitch(name, clip, key);
}

SdlClipBank::Clip& SdlClipBank::Load(const std::string& name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  // The entry is added before loading, so a clip that fails stays in the map with a null base and
  // later calls return it at once.
  Clip& clip = clips_[name];
  bool fileFailed = false;
  clip.base = LoadFile(name, fileFailed);
  if (!clip.base) clip.base = LoadBuiltIn(name);
  // LoadFile has already logged when a file exists but cannot be read.
  if (!clip.base && !fileFailed)
    Log::Warning("audio: no sound file or built-in sound for clip '" + name + "'; it stays silent");
  return clip;
}

Mix_Chunk* SdlClipBank::LoadFile(const std::string& name, bool& fileFailed) {
  if (dir_.empty() || name.empty()) return nullptr;
  // A .wav wins over an .ogg of the same name.
  for (const char* ext : {".wav", ".ogg"}) {
    const std::string path = dir_ + "/" + name + ext;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) continue;
    if (Mix_Chunk* chunk = LoadChunk(SDL_RWFromFile(path.c_str(), "rb"))) return chunk;
    fileFailed = true;
    const auto& names = SynthClipNames();
    const bool builtIn = std::find(names.begin(), names.end(), name) != names.end();
    Log::Warning("audio: cannot load '" + path + "' (" + Mix_GetError() + "); " +
                 (builtIn ? "using the built-in sound" : "it stays silent"));
    return nullptr;
  }
  return nullptr;
}

bool SdlClipBank::HasFile(const std::string& name) const {
  if (dir_.empty() || name.empty()) return false;
  std::error_code ec;
  for (const char* ext : {".wav", ".ogg"})
    if (std::filesystem::is_regular_file(dir_ + "/" + name + ext, ec)) return true;
  return false;
}

void SdlClipBank::Prepare(const std::vector<std::string>& clips) {
  // Two workers, each making its share in turn: all the clips take about 50 ms, and a
  // thread for each would give each its own heap arena, kept after the thread is done.
  constexpr size_t kWorkers = 2;
  std::vector<Job> shares[kWorkers];
  size_t next = 0;
  const auto& names = SynthClipNames();
  for (const std::string& name : clips) {
    if (clips_.count(name) || pending_.count(name) || HasFile(name)) continue;
    if (std::find(names.begin(), names.end(), name) == names.end()) continue;
    Job job{name, {}};
    pending_[name] = job.made.get_future();
    shares[next++ % kWorkers].push_back(std::move(job));
  }
  for (std::vector<Job>& share : shares) {
    if (share.empty()) continue;
    workers_.push_back(std::async(std::launch::async, [jobs = std::move(share)]() mutable {
      for (Job& job : jobs) {
        std::optional<Pcm> pcm = SynthesizeClip(job.name);
        job.made.set_value(pcm ? EncodeWav(*pcm) : std::vector<uint8_t>());
      }
    }));
  }
}

Mix_Chunk* SdlClipBank::LoadBuiltIn(const std::string& name) {
  std::vector<uint8_t> wav;
  if (auto it = pending_.find(name); it != pending_.end()) {
    // get() waits for the worker if it is still busy, and a future gives its value only once, so
    // the entry is erased.
    wav = it->second.get();  // made by now, unless played at once
    pending_.erase(it);
  } else if (std::optional<Pcm> pcm = SynthesizeClip(name)) {
    wav = EncodeWav(*pcm);
  }
  if (wav.empty()) return nullptr;
  // Through a WAV in memory, so the mixer converts it to the device's format itself.
  Mix_Chunk* chunk = LoadChunk(SDL_RWFromConstMem(wav.data(), int(wav.size())));
  if (!chunk) Log::Warning("audio: built-in clip '" + name + "' did not load (" + Mix_GetError() + ")");
  return chunk;
}

Mix_Chunk* SdlClipBank::Pitch(const std::string& name, Clip& clip, int key) {
  auto unpitched = [&] {
    Log::Warning("audio: cannot pitch clip '" + name + "' (" + SDL_GetError() + "); playing it unpitched");
    clip.pitched.push_back({key, {}, nullptr});  // remembered, so it is tried and logged once
    return clip.base;
  };
  // Resampling from a rate `pitch` times the device's plays it that much higher and shorter.
  SDL_AudioCVT cvt;
  const int fromRate = int(std::lround(device_.rate * (key / 100.0)));
  if (SDL_BuildAudioCVT(&cvt, device_.format, Uint8(device_.channels), fromRate, device_.format,
                        Uint8(device_.channels), device_.rate) < 0)
    return unpitched();
  std::vector<Uint8> work(size_t(clip.base->alen) * size_t(cvt.len_mult));
  std::memcpy(work.data(), clip.base->abuf, clip.base->alen);
  cvt.buf = work.data();
  cvt.len = int(clip.base->alen);
  if (SDL_ConvertAudio(&cvt) < 0) return unpitched();
  const int frameBytes = SDL_AUDIO_BITSIZE(device_.format) / 8 * device_.channels;
  // Kept at the size it came out: the converter's room is several times that, and every
  // pitch a clip is played at stays for the rest of the run.
  Pitched p{key, std::vector<Uint8>(work.begin(), work.begin() + (cvt.len_cvt - cvt.len_cvt % frameBytes)), nullptr};
  work = {};
  p.chunk = Mix_QuickLoad_RAW(p.samples.data(), Uint32(p.samples.size()));
  if (!p.chunk) return unpitched();
  clip.pitched.push_back(std::move(p));  // moving the vector keeps its buffer where the chunk points
  return clip.pitched.back().chunk;
}

}  // namespace eng::sdl
