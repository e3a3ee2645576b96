#pragma once
// Sound: a bank of named sound nodes (clips, volume, small random pitch and volume
// spread) and music groups, played through a backend. The headless backend only records
// what would be heard, so tests and traces can see it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Random.h"

namespace eng {

struct SoundNode {
  std::string name;
  std::vector<std::string> clips;  // one is picked per play
  float volume = 1;
  float pitchSpread = 0;   // +- this much, picked per play
  float volumeSpread = 0;  // +- this much, picked per play
};

struct MusicGroup {
  std::string name;
  std::vector<std::string> tracks;
  float volume = 1;
};

struct PlayedSound {
  std::string node;
  std::string clip;
  float pitch;
  float volume;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void PlaySound(const SoundNode& node, const std::string& clip, float pitch, float volume) = 0;
  virtual void PlayMusic(const MusicGroup& group) = 0;
  virtual void PauseMusic(const MusicGroup& group) = 0;
  virtual void StopAllMusic() = 0;
  // Once a frame: a backend's own upkeep (music that was not ready when asked for).
  virtual void Update() {}
};

enum class MusicState { Stopped, Playing, Paused };

// Records the latest plays (at most kPlayedKept) and counts them all; music state as a
// player would hear it.
class HeadlessAudio : public AudioBackend {
 public:
  void PlaySound(const SoundNode& node, const std::string& clip, float pitch, float volume) override;
  void PlayMusic(const MusicGroup& group) override;
  void PauseMusic(const MusicGroup& group) override;
  void StopAllMusic() override;

  static constexpr size_t kPlayedKept = 4096;
  std::vector<PlayedSound> played;
  size_t playedTotal = 0;
  MusicState music = MusicState::Stopped;
  std::string musicGroup;
};

// One per engine: Engine::System<Audio>().
class Audio : public EngineSystem {
 public:
  Audio();
  ~Audio();

  void AddNode(SoundNode node);
  void AddMusic(MusicGroup group);
  const SoundNode* FindNode(std::string_view name) const;
  const MusicGroup* FindMusic(std::string_view name) const;
  const std::vector<SoundNode>& nodes() const { return nodes_; }

  // An unknown node logs once and plays nothing.
  void Play(std::string_view node, float pitch = 1);
  void PlayMusic(std::string_view group);
  void PauseMusic(std::string_view group);
  void ResumeMusic(std::string_view group);
  void StopAllMusic();

  void SetBackend(std::unique_ptr<AudioBackend> backend);
  void OnAnimate(const Time& time) override;
  AudioBackend& backend() { return *backend_; }
  // The recorder when the backend is the headless one, else nullptr.
  HeadlessAudio* headless();
  void Seed(uint32_t seed) { random_.Seed(seed); }

 private:
  std::vector<SoundNode> nodes_;
  std::vector<MusicGroup> music_;
  std::vector<std::string> missingLogged_;
  std::unique_ptr<AudioBackend> backend_;
  Random random_;  // its own, so sound never shifts the game's random numbers
};

}  // namespace eng
