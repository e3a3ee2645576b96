#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#ifndef __EMSCRIPTEN__
#include <alsa/asoundlib.h>
#endif

#include <cstdarg>
#include <cstdio>
#include <string>

#include <algorithm>
#include <cmath>

#include "engine/audio/Pcm.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"
#include "engine/sdl/SdlClipBank.h"
#include "engine/sdl/SdlMusic.h"

namespace eng::sdl {
namespace {

constexpr int kDeviceFrames = 1024;  // about 23 ms: quick enough for a tap's sound
constexpr int kChannels = 24;        // coin runs and carousels overlap a lot

int MixVolume(float volume) {
  if (!std::isfinite(volume)) return MIX_MAX_VOLUME;
  return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

#ifndef __EMSCRIPTEN__
// ALSA prints its own lines for every step of a failed open (nine on a machine without a
// card); they go to the log file only, and the failure is our one warning line.
void AlsaLine(const char* file, int line, const char* function, int err, const char* fmt, ...) {
  char text[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  Log::Info(std::string("ALSA lib ") + (file ? file : "") + ":" + std::to_string(line) + ":(" +
            (function ? function : "") + ") " + text + (err ? std::string(": ") + snd_strerror(err) : std::string()));
}

void QuietAlsa() { snd_lib_error_set_handler(&AlsaLine); }
#else
void QuietAlsa() {}  // the browser's Web Audio has no ALSA behind it
#endif

}  // namespace

// The master bus, on the finished mix: a fixed gain brings the game to a usual loudness
// (about -17 LUFS in play), and a limiter keeps every sample under the ceiling: it
// drops at once to what the loudest sample allows and recovers slowly.
constexpr float kMasterGainDb = 4.5f;
constexpr float kCeilingDb = -1.5f;
constexpr float kReleaseSeconds = 0.15f;

struct MasterBus {
  float gain = std::pow(10.0f, kMasterGainDb / 20);
  float ceiling = 32768 * std::pow(10.0f, kCeilingDb / 20);
  float recover = 1.0f / (kReleaseSeconds * 44100);
  float limit = 1;  // the limiter's own gain, 0..1
};

void MasterBusEffect(int, void* stream, int bytes, void* data) {
  auto* bus = static_cast<MasterBus*>(data);
  auto* s = static_cast<int16_t*>(stream);
  const int frames = bytes / 4;  // S16 stereo
  for (int i = 0; i < frames; ++i) {
    const float l = float(s[2 * i]) * bus->gain, r = float(s[2 * i + 1]) * bus->gain;
    const float loudest = std::max(std::fabs(l), std::fabs(r));
    bus->limit = std::min(1.0f, bus->limit + bus->recover);
    if (loudest * bus->limit > bus->ceiling) bus->limit = bus->ceiling / loudest;
    s[2 * i] = int16_t(RoundToSample(l * bus->limit));
    s[2 * i + 1] = int16_t(RoundToSample(r * bus->limit));
  }
}

struct SdlAudio::Impl {
  std::string dir;
  bool subsystem = false;
  bool mixer = false;
  std::unique_ptr<SdlClipBank> clips;
  std::unique_ptr<SdlMusic> music;
  std::vector<std::string> noClip;  // nodes logged for having no clip
  MasterBus bus;
};

SdlAudio::SdlAudio(std::string soundsDir) : impl_(std::make_unique<Impl>()) {
  impl_->dir = std::move(soundsDir);
  QuietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("audio: no sound device (") + SDL_GetError() + "); playing silently");
    return;
  }
  impl_->subsystem = true;
  // Exactly this format whatever the hardware: SDL converts behind the mixer, and the
  // clips and their pitched copies are made for one known format.
  const DeviceFormat device{};
  if (Mix_OpenAudioDevice(device.rate, device.format, device.channels, kDeviceFrames, nullptr, 0) != 0) {
    Log::Warning(std::string("audio: no sound device (") + Mix_GetError() + "); playing silently");
    return;
  }
  impl_->mixer = true;
  Mix_AllocateChannels(kChannels);
  if (device.format == AUDIO_S16SYS && device.channels == 2) Mix_RegisterEffect(MIX_CHANNEL_POST, MasterBusEffect, nullptr, &impl_->bus);
  impl_->clips = std::make_unique<SdlClipBank>(impl_->dir, device);
  impl_->music = std::make_unique<SdlMusic>(impl_->dir);
}

SdlAudio::~SdlAudio() {
  if (impl_->mixer) {
    Mix_UnregisterAllEffects(MIX_CHANNEL_POST);
    Mix_HaltChannel(-1);
    impl_->music.reset();
    impl_->clips.reset();
    Mix_CloseAudio();
  }
  if (impl_->subsystem) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }
}

void SdlAudio::Preload() {
  if (!impl_->mixer) return;
  for (const std::string& track : SynthTrackNames()) impl_->music->Prepare(track);
  impl_->clips->Prepare(SynthClipNames());
}

void SdlAudio::PlaySound(const SoundNode& node, const std::string& clip, float pitch, float volume) {
  if (!impl_->mixer) return;
  if (clip.empty()) {
    if (std::find(impl_->noClip.begin(), impl_->noClip.end(), node.name) == impl_->noClip.end()) {
      impl_->noClip.push_back(node.name);
      Log::Warning("audio: sound node '" + node.name + "' has no clip");
    }
    return;
  }
  Mix_Chunk* chunk = impl_->clips->Get(clip, pitch);
  if (!chunk) return;
  // A free channel, else the one playing longest: the new sound matters more.
  int channel = Mix_GroupAvailable(-1);
  if (channel < 0) channel = Mix_GroupOldest(-1);
  if (channel < 0) return;
  Mix_Volume(channel, MixVolume(volume));  // before it starts, so no buffer plays loud
  Mix_PlayChannel(channel, chunk, 0);
}

void SdlAudio::PlayMusic(const MusicGroup& group) {
  if (impl_->mixer) impl_->music->Play(group);
}

void SdlAudio::PauseMusic(const MusicGroup& group) {
  if (impl_->mixer) impl_->music->Pause(group);
}

void SdlAudio::StopAllMusic() {
  if (impl_->mixer) impl_->music->Stop();
}

float SdlAudio::MasterGain() { return std::pow(10.0f, kMasterGainDb / 20); }

void SdlAudio::Update() {
  if (impl_->mixer) impl_->music->Poll();
}

bool SdlAudio::open() const { return impl_->mixer; }

MusicState SdlAudio::musicState() const { return impl_->mixer ? impl_->music->state() : MusicState::Stopped; }

size_t SdlAudio::chunkCount() const { return impl_->mixer ? impl_->clips->chunkCount() : 0; }

}  // namespace eng::sdl
