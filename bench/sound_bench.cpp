// What the music and the meter cost: the built-in theme made from code (it renders in the
// background while the game starts), and BS.1770 metering of a minute of stereo.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Loudness.h"
#include "engine/audio/SoundSynth.h"

static void BM_ThemeSynthesis(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(eng::SynthesizeTrack("theme"));
}
BENCHMARK(BM_ThemeSynthesis)->Unit(benchmark::kMillisecond)->Iterations(3);

// What the game does: the theme played through once from its stream, a mixer's read at a
// time. Process CPU time, as the windows are made on workers.
static void BM_ThemeStreamed(benchmark::State& state) {
  for (auto _ : state) {
    std::unique_ptr<eng::TrackStream> stream = eng::StreamTrack("theme");
    std::vector<int16_t> out(4096 * 2);
    for (size_t at = 0; at < stream->frames(); at += 4096)
      stream->Read(at, std::min<size_t>(4096, stream->frames() - at), out.data());
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_ThemeStreamed)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();

// The sound bank's start-up: every clip made once.
static void BM_EveryClip(benchmark::State& state) {
  for (auto _ : state)
    for (const std::string& name : eng::SynthClipNames()) benchmark::DoNotOptimize(eng::SynthesizeClip(name));
}
BENCHMARK(BM_EveryClip)->Unit(benchmark::kMillisecond);

static void BM_LoudnessOfAMinute(benchmark::State& state) {
  eng::Pcm pcm;
  pcm.channels = 2;
  for (int i = 0; i < 44100 * 60; ++i) {
    const auto s = int16_t(8000 * std::sin(i * 0.07));
    pcm.samples.push_back(s);
    pcm.samples.push_back(s);
  }
  for (auto _ : state) benchmark::DoNotOptimize(eng::MeasureLoudness(pcm));
}
BENCHMARK(BM_LoudnessOfAMinute)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
