#pragma once
// The sound clips as mixer chunks in the device's format: a sound file of the clip's
// name in the sounds folder when there is one, else the built-in sound. Each pitch
// (to 0.01) is resampled once, the first time it plays, and kept.
#include <cstdint>
#include <future>
#include <map>
#include <string>
#include <vector>

typedef struct Mix_Chunk Mix_Chunk;

namespace eng::sdl {

// SDL's AUDIO_S16SYS: signed 16-bit samples in the host's byte order.
uint16_t NativeSigned16();

// What the mixer mixes in; every chunk must be in it.
struct DeviceFormat {
  int rate = 44100;
  uint16_t format = NativeSigned16();  // an SDL audio format
  int channels = 2;
};

class SdlClipBank {
 public:
  SdlClipBank(std::string soundsDir, DeviceFormat device);
  ~SdlClipBank();  // the caller halts the channels first
  SdlClipBank(const SdlClipBank&) = delete;
  SdlClipBank& operator=(const SdlClipBank&) = delete;

  // nullptr when the clip has neither a file nor a built-in sound; logged once per clip.
  Mix_Chunk* Get(const std::string& clip, float pitch);
  // Synthesises built-in clips on worker threads, in the order given, so that their first
  // plays find them made; a clip with a sound file is left to Get.
  void Prepare(const std::vector<std::string>& clips);
  // Chunks held, pitched copies included, once the clips being made are done (it waits).
  size_t chunkCount();

  // Pitches are kept in hundredths, within what still sounds like the clip.
  static int PitchKey(float pitch);

 private:
  struct Pitched {
    int key;
    std::vector<uint8_t> samples;  // the chunk plays straight from these
    Mix_Chunk* chunk;
  };
  struct Clip {
    Mix_Chunk* base = nullptr;  // nullptr: it failed to load and stays silent
    std::vector<Pitched> pitched;
  };

  Clip& Load(const std::string& name);
  Mix_Chunk* LoadFile(const std::string& name, bool& fileFailed);
  bool HasFile(const std::string& name) const;
  Mix_Chunk* LoadBuiltIn(const std::string& name);
  Mix_Chunk* Pitch(const std::string& name, Clip& clip, int key);

  std::string dir_;
  DeviceFormat device_;
  std::map<std::string, Clip> clips_;
  struct Job {
    std::string name;
    std::promise<std::vector<uint8_t>> made;  // its WAV bytes
  };
  std::map<std::string, std::future<std::vector<uint8_t>>> pending_;
  std::vector<std::future<void>> workers_;  // last: the destructor waits for them first
};

}  // namespace eng::sdl
