#pragma once
// The sounds of a watched replay: its run's sounds go to the game's own speakers, while
// the rewards' (coins, a new best, the chest) stay silent, as nothing is won by watching.
// The game's music plays on as it was; the replay's own music is not started.
#include <string>

#include "engine/audio/Audio.h"

namespace brinewick {

class ReplaySounds : public eng::AudioBackend {
 public:
  // target: the game's backend, which outlives the replay. Muted: the player's switch.
  ReplaySounds(eng::AudioBackend& target, bool muted) : target_(target), muted_(muted) {}
  static bool IsReward(const std::string& node);

  void PlaySound(const eng::SoundNode& node, const std::string& clip, float pitch, float volume) override;
  void PlayMusic(const eng::MusicGroup&) override {}
  void PauseMusic(const eng::MusicGroup&) override {}
  void StopAllMusic() override {}

 private:
  eng::AudioBackend& target_;
  bool muted_;
};

}  // namespace brinewick
