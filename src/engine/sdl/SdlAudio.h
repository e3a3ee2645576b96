#pragma once
// The game's sound through SDL_mixer (44100 Hz, 16-bit, stereo). When no sound device
// opens it logs one line and plays silently; nothing else changes for the game.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/audio/Audio.h"

namespace eng::sdl {

class SdlAudio : public AudioBackend {
 public:
  // soundsDir: sound files there replace the built-in clip or track of the same name.
  explicit SdlAudio(std::string soundsDir);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Makes every built-in clip and renders the music on worker threads, so that no sound
  // in play has to be made on the spot and the frame that asks does not wait.
  void Preload();

  void PlaySound(const SoundNode& node, const std::string& clip, float pitch, float volume) override;
  void PlayMusic(const MusicGroup& group) override;
  void PauseMusic(const MusicGroup& group) override;
  void StopAllMusic() override;
  void Update() override;

  bool open() const;
  // What the master bus multiplies the finished mix by (before its limiter).
  static float MasterGain();
  MusicState musicState() const;
  // Clips and pitched copies held, to see that each pitch is made once.
  size_t chunkCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng::sdl
