#pragma once
// What a player hears, recorded: a bot session at real-time pace through the real mixer
// and SDL's disk audio driver, which writes the device's samples (44100 Hz, S16, stereo,
// no header) to a file. The loudness tool and the mix test measure it.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/audio/Pcm.h"

namespace brinewick {

struct GameplayRecording {
  std::string dataDir;  // a fresh folder: the bot starts from a first launch
  std::string rawFile;  // where the samples go
  double seconds = 30;  // of session time, which is real time here
  uint32_t seed = 1;
};

// False, with the reason, when no sound device opened (the disk driver is forced here).
bool RecordGameplay(const GameplayRecording& recording, std::string& error);
// The disk driver's file as PCM; nothing when it cannot be read.
std::optional<eng::Pcm> ReadRawStereo(const std::string& path, int sampleRate = 44100);

}  // namespace brinewick
