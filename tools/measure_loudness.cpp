// Measures the loudness of what the game plays (BS.1770 integrated LUFS and sample peak).
//   measure_loudness FILE              a disk-driver recording (raw S16 stereo 44100) or a WAV
//   measure_loudness --record SECONDS [FILE]
//                                      records a bot session of that length through the real
//                                      mixer first (FILE keeps the recording)
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

#include "GameplayRecording.h"
#include "session/SettingsCatalog.h"
#include "engine/audio/Loudness.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace {

// A WAV's "data" chunk when the file is one (16-bit only), else the raw samples.
std::optional<eng::Pcm> Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char head[12] = {};
  if (!in.read(head, 12) || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
    return brinewick::ReadRawStereo(path);
  eng::Pcm pcm;
  char id[4];
  uint32_t size = 0;
  while (in.read(id, 4) && in.read(reinterpret_cast<char*>(&size), 4)) {
    if (std::memcmp(id, "fmt ", 4) == 0) {
      std::string fmt(size, '\0');
      in.read(fmt.data(), size);
      uint16_t channels, bits;
      uint32_t rate;
      std::memcpy(&channels, fmt.data() + 2, 2);
      std::memcpy(&rate, fmt.data() + 4, 4);
      std::memcpy(&bits, fmt.data() + 14, 2);
      if (bits != 16) return std::nullopt;
      pcm.channels = channels;
      pcm.sampleRate = int(rate);
    } else if (std::memcmp(id, "data", 4) == 0) {
      pcm.samples.resize(size / 2);
      in.read(reinterpret_cast<char*>(pcm.samples.data()), size);
      return pcm;
    } else {
      in.seekg(size + (size & 1), std::ios::cur);
    }
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  std::string file;
  if (argc >= 3 && std::strcmp(argv[1], "--record") == 0) {
    const double seconds = std::atof(argv[2]);
    if (!(seconds > 0)) {
      std::fprintf(stderr, "measure_loudness: --record wants seconds\n");
      return 2;
    }
    brinewick::DefineSettings();
    eng::Settings::Global().SetCommandLine("time.ntp-servers", "");
    eng::Log::SetStderrLevel(eng::LogLevel::Warning);
    const auto tmp = std::filesystem::temp_directory_path() / ("bw-loudness-" + std::to_string(::getpid()));
    std::filesystem::create_directories(tmp);
    file = argc >= 4 ? argv[3] : (tmp / "gameplay.raw").string();
    brinewick::GameplayRecording rec{(tmp / "data").string(), file, seconds};
    std::string error;
    if (!brinewick::RecordGameplay(rec, error)) {
      std::fprintf(stderr, "measure_loudness: %s\n", error.c_str());
      return 1;
    }
  } else if (argc == 2) {
    file = argv[1];
  } else {
    std::fprintf(stderr, "usage: measure_loudness FILE | measure_loudness --record SECONDS [FILE]\n");
    return 2;
  }
  std::optional<eng::Pcm> pcm = Load(file);
  if (!pcm) {
    std::fprintf(stderr, "measure_loudness: cannot read '%s'\n", file.c_str());
    return 1;
  }
  const eng::LoudnessFigures f = eng::MeasureLoudness(*pcm);
  std::printf("%s: %.1f s, integrated %.1f LUFS, peak %.1f dBFS\n", file.c_str(), f.seconds, f.integratedLufs,
              f.peakDbfs);
  return 0;
}
