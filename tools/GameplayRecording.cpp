#include "GameplayRecording.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>

#include "automation/Bot.h"
#include "session/Session.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/sdl/SdlAudio.h"

namespace brinewick {

bool RecordGameplay(const GameplayRecording& recording, std::string& error) {
  // The driver reads these when the audio subsystem starts, inside SdlAudio.
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", recording.rawFile.c_str(), 1);
  Session session({recording.dataDir, recording.seed, ""});
  if (!session.Boot()) {
    error = "the session did not boot";
    return false;
  }
  auto audio = std::make_unique<eng::sdl::SdlAudio>(eng::Settings::Global().Get("assets.dir") + "/sounds");
  if (!audio->open()) {
    error = "the disk audio driver did not open";
    return false;
  }
  eng::sdl::SdlAudio* sound = audio.get();
  session.engine().System<eng::Audio>().SetBackend(std::move(audio));
  sound->Preload();
  Bot bot(session.engine());
  constexpr double kDt = 1.0 / 60;
  const auto start = std::chrono::steady_clock::now();
  const int64_t frames = int64_t(recording.seconds / kDt);
  for (int64_t i = 0; i < frames; ++i) {
    bot.BeforeFrame();
    session.Frame(kDt);
    bot.AfterFrame();
    // The device takes samples at its own pace; the game keeps to the same clock.
    std::this_thread::sleep_until(start + std::chrono::duration<double>(double(i + 1) * kDt));
  }
  return true;  // the session goes, and with it the device: the file is complete
}

std::optional<eng::Pcm> ReadRawStereo(const std::string& path, int sampleRate) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamsize bytes = in.tellg();
  in.seekg(0);
  eng::Pcm pcm;
  pcm.sampleRate = sampleRate;
  pcm.channels = 2;
  pcm.samples.resize(size_t(bytes) / 4 * 2);
  in.read(reinterpret_cast<char*>(pcm.samples.data()), std::streamsize(pcm.samples.size() * 2));
  if (!in) return std::nullopt;
  return pcm;
}

}  // namespace brinewick
