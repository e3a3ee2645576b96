/*
 * Turns a clip into its length, sample peak and one gated loudness figure. Each channel runs
 * through a shelf and then a high pass, the squared outputs add up per frame, and prefix sums turn
 * those into block means. Two gating passes over the means give the result.
 */
#include "engine/audio/Loudness.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {
namespace {

// A biquad in direct form I.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double Step(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// The two K-weighting stages for any rate, from their analogue prototypes (the standard's
// 48 kHz coefficients come out of these exactly).
Biquad HighShelf(double rate) {
  const double db = 3.99984385397, q = 0.7071752369554193, fc = 1681.9744509555319;
  // tan pre-warps the corner so that it lands on fc. The shelf ends up with gain 1 at DC and vh,
  // about 1.58, at Nyquist.
  const double k = std::tan(M_PI * fc / rate), vh = std::pow(10.0, db / 20), vb = std::pow(vh, 0.4996667741545416);
  const double a0 = 1 + k / q + k * k;
  return {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
          2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

Biquad HighPass(double rate) {
  const double q = 0.5003270373253953, fc = 38.13547087613982;
  const double k = std::tan(M_PI * fc / rate);
  const double a0 = 1 + k / q + k * k;
  return {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

double ToLufs(double meanSquare) { return meanSquare > 0 ? -0.691 + 10 * std::log10(meanSquare) : -200; }

}  // namespace

LoudnessFigures MeasureLoudness(const Pcm& pcm) {
  LoudnessFigures out;
  const size_t frames = pcm.frames();
  const int channels = pcm.channels;
  if (frames == 0 || channels <= 0 || pcm.sampleRate <= 0) return out;
  out.seconds = pcm.seconds();

  // K-weighted squares, summed over the channels (left and right weigh 1 each).
  std::vector<double> weighted(frames, 0.0);
  int peak = 0;
  for (int c = 0; c < channels; ++c) {
    // Fresh filters per channel, since a biquad remembers its last two inputs and outputs and
    // would carry one channel into the next.
    Biquad shelf = HighShelf(pcm.sampleRate), pass = HighPass(pcm.sampleRate);
    for (size_t i = 0; i < frames; ++i) {
      const int16_t s = pcm.samples[i * size_t(channels) + size_t(c)];
      peak = std::max(peak, std::abs(int(s)));
      const double y = pass.Step(shelf.Step(double(s) / 32768.0));
      weighted[i] += y * y;
    }
  }
  out.peakDbfs = peak > 0 ? 20 * std::log10(double(peak) / 32768.0) : -200;

  const size_t block = size_t(0.4 * pcm.sampleRate), hop = block / 4;
  // Too short for one block, 17640 frames at 44100 Hz: length and peak are set, the loudness stays
  // at -200.
  if (frames < block) return out;
  std::vector<double> prefix(frames + 1, 0.0);
  for (size_t i = 0; i < frames; ++i) prefix[i + 1] = prefix[i] + weighted[i];
  std::vector<double> blocks;
  for (size_t start = 0; start + block <= frames; start += hop)
    blocks.push_back((prefix[start + block] - prefix[start]) / double(block));

  // Averages energies rather than decibels, and gives 0 when no block passes.
  auto gatedMean = [&](double gateLufs) {
    double sum = 0;
    size_t n = 0;
    for (double z : blocks)
      if (ToLufs(z) > gateLufs) {
        sum += z;
        ++n;
      }
    return n ? sum / double(n) : 0.0;
  };
  const double absolute = gatedMean(-70);
  if (!(absolute > 0)) return out;
  // A first mean of -20 LUFS puts the relative gate at -30.
  out.integratedLufs = ToLufs(gatedMean(ToLufs(absolute) - 10));
  return out;
}

}  // namespace eng
