// Writes every built-in sound to WAV files so a person can listen to them, and prints
// each one's length and levels.
//   render_sounds OUT_DIR
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/Pcm.h"
#include "engine/audio/SoundSynth.h"

namespace {

// A failed open leaves the stream in a failed state that the write keeps, so the single test at
// the end covers both.
bool Write(const std::filesystem::path& path, const eng::Pcm& pcm) {
  const std::vector<uint8_t> wav = eng::EncodeWav(pcm);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
  return bool(out);
}

void Report(const std::string& name, const eng::Pcm& pcm, double ms) {
  const eng::PcmLevels l = eng::MeasureLevels(pcm);
  std::printf("%-14s %dch %6.2f s  peak %6.1f dBFS  rms %6.1f  loudest %6.1f  first/last ms %6.1f / %6.1f"
              "  (made in %.0f ms)\n",
              name.c_str(), pcm.channels, pcm.seconds(), eng::ToDb(l.peak), eng::ToDb(l.rms),
              eng::ToDb(l.loudestWindowRms), eng::ToDb(l.headPeak), eng::ToDb(l.tailPeak), ms);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: render_sounds OUT_DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  // A folder that already exists is no error, so a second run into it replaces the WAVs of the
  // same names.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "render_sounds: cannot create '%s': %s\n", argv[1], ec.message().c_str());
    return 1;
  }
  int failures = 0;
  // Shared by clips and tracks: the maker comes in as a parameter, and its result must convert to
  // an optional Pcm. A sound that fails is counted and skipped, so the others are still written
  // and the exit code tells of it at the end.
  auto render = [&](const std::string& name, auto make) {
    const auto t0 = std::chrono::steady_clock::now();
    std::optional<eng::Pcm> pcm = make(name);
    // Taken before Write, so the printed time covers making the sound but not encoding or saving
    // it.
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (!pcm || !Write(dir / (name + ".wav"), *pcm)) {
      std::fprintf(stderr, "render_sounds: could not write '%s'\n", name.c_str());
      ++failures;
      return;
    }
    Report(name, *pcm, ms);
  };
  // Clips and tracks land in one folder under their bare names, so a name must be unique across
  // both lists or the track would overwrite the clip.
  for (const std::string& name : eng::SynthClipNames()) render(name, eng::SynthesizeClip);
  for (const std::string& name : eng::SynthTrackNames()) render(name, eng::SynthesizeTrack);
  return failures ? 1 : 0;
}
