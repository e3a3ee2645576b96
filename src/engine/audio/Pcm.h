#pragma once
// 16-bit PCM as the synth hands it out, its levels, and a WAV container for it, so the
// mixer can load built-in sounds the same way as sound files.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

struct Pcm {
  int sampleRate = 44100;
  int channels = 1;
  std::vector<int16_t> samples;  // interleaved when stereo

  size_t frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
  double seconds() const { return sampleRate > 0 ? double(frames()) / sampleRate : 0; }
};

// std::lround(x), halves away from zero, without the library call: it runs for every
// sample made or mixed. Beyond the samples' range (and for inf or NaN) the library answers.
inline long RoundToSample(float x) {
  if (!(std::fabs(x) < 1048576.0f)) return std::lround(x);
  long n = long(x);
  const float rest = x - float(n);  // exact: x and its whole part are this close
  if (rest >= 0.5f) ++n;
  if (rest <= -0.5f) --n;
  return n;
}

// Levels as fractions of full scale (1 = 32768).
struct PcmLevels {
  double peak = 0;
  double rms = 0;
  double loudestWindowRms = 0;  // over 50 ms windows: how loud the clip sounds
  double headPeak = 0;          // first 1 ms
  double tailPeak = 0;          // last 1 ms
  double edge = 0;              // the larger of the first and last sample
};

PcmLevels MeasureLevels(const Pcm& pcm);
double ToDb(double fraction);

// A complete RIFF/WAVE file in memory.
std::vector<uint8_t> EncodeWav(const Pcm& pcm);
// Its first kWavHeaderBytes: what comes before the samples, which follow as 16-bit
// little-endian values.
inline constexpr size_t kWavHeaderBytes = 44;
std::vector<uint8_t> WavHeader(const Pcm& pcm);
std::vector<uint8_t> WavHeader(int sampleRate, int channels, size_t frames);

}  // namespace eng
