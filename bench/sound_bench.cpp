// What the music and the meter cost: the built-in theme made from code (it renders in the
// background while the game starts), and BS.1770 metering of a minute of stereo.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/audio/Loudness.h"
#include "engine/audio/SoundSynth.h"

static void BM_ThemeSynthesis(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(eng::SynthesizeTrack("theme"));
}
BENCHMARK(BM_ThemeSynthesis)->Unit(benchmark::kMillisecond)->Iterations(3);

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
