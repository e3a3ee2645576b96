/*
 * Supplies the numeric and memory groundwork under the instruments, then turns a mixed float
 * buffer into 16-bit samples. Sounds are placed by HeardIn, which tells callers the frames of a
 * note worth computing, and summed into a zeroed buffer. Finishing steps edit that buffer in
 * place, so their order matters: FinishClip runs them for a short clip, while a loop or a
 * piecewise sound can use PeakOf and AppendPcm alone. The sine table is shared and read-only once
 * filled; noise and filter objects carry state from sample to sample.
 */
#include "engine/audio/SynthKit.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

namespace eng::synth {
namespace {

const SineStep* MakeSineTable() {
  static std::array<SineStep, kSineTableSize> table{};
  auto sine = [](int i) { return float(std::sin(2 * kPi * i / kSineTableSize)); };
  // The last entry needs no wrap: its rise runs to sine(4096), a full turn, which is zero but for
  // rounding.
  for (int i = 0; i < kSineTableSize; ++i) table[size_t(i)] = {sine(i), sine(i + 1) - sine(i)};
  return table.data();
}

}  // namespace

// Filled by a static initialiser, so another file's static initialiser must not count on it being
// set.
const SineStep* const kSineTable = MakeSineTable();

namespace {

// Below this the heap is the better place: clips and scratch lines are small and many.
constexpr size_t kPagesFrom = size_t(1) << 20;

}  // namespace

void* AllocatePages(size_t bytes) {
  if (bytes < kPagesFrom) return ::operator new(bytes);
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  return p;
}

void FreePages(void* p, size_t bytes) {
  // Must be the same test on the same byte count as in AllocatePages, or memory would go back to
  // the wrong allocator.
  if (bytes < kPagesFrom) {
    ::operator delete(p);
  } else {
    munmap(p, bytes);
  }
}

Buffer MakeBuffer(double seconds, int channels, bool loop) {
  Buffer b;
  b.channels = channels;
  b.loop = loop;
  b.data.assign(ToFrames(seconds) * size_t(channels), 0.0f);
  return b;
}

Heard HeardIn(const Buffer& buf, size_t start, size_t length) {
  Heard h;
  // With first 1000, 500 frames, start 900 and length 300, from is 100 and to is 300. The
  // comparison comes before the subtraction because size_t would wrap below zero.
  h.from = buf.first > start ? std::min(length, buf.first - start) : 0;
  h.to = length;
  if (!buf.loop) h.to = start < buf.first + buf.frames() ? std::min(length, buf.first + buf.frames() - start) : 0;
  return h;
}

// Rounds to nearest, so a product just under a whole frame does not lose one; zero, negative and
// NaN times give 0.
size_t ToFrames(double seconds) { return seconds > 0 ? size_t(std::llround(seconds * kRate)) : 0; }

Pan::Pan(double pan) {
  const double angle = (std::clamp(pan, -1.0, 1.0) + 1) * kPi / 4;
  left = float(std::cos(angle));
  right = float(std::sin(angle));
}

float Noise::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The state never reaches zero, as xorshift would stick there, and its largest value,
  // 4294967295, maps to exactly 1.
  return float(double(state_) / 2147483647.5 - 1.0);
}

float Noise::Range(float lo, float hi) { return lo + (hi - lo) * (Next() + 1) * 0.5f; }

void Filter::Set(double cutoffHz, double q) {
  // The simple form goes unstable above about a sixth of the rate.
  const double hz = std::clamp(cutoffHz, 20.0, kRate / 6.5);
  f_ = float(2 * std::sin(kPi * hz / kRate));
  // A q below 0.5 counts as 0.5, so damping never exceeds 2. The filter's memory is left alone,
  // which lets a sweep call this mid-sound.
  damp_ = float(1 / std::max(q, 0.5));
}

void Filter::Process(float in) {
  low_ += f_ * band_;
  const float high = in - low_ - damp_ * band_;
  band_ += f_ * high;
}

double NoteHz(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12); }
double DbToGain(double db) { return std::pow(10.0, db / 20); }

void FadeEdges(Buffer& buf, double inSeconds, double outSeconds) {
  const size_t frames = buf.frames();
  const size_t in = std::min(frames, ToFrames(inSeconds));
  const size_t out = std::min(frames, ToFrames(outSeconds));
  const size_t ch = size_t(buf.channels);
  for (size_t i = 0; i < in; ++i) {
    const float g = float(0.5 - 0.5 * std::cos(kPi * double(i) / double(in)));
    for (size_t c = 0; c < ch; ++c) buf.data[i * ch + c] *= g;
  }
  // Counts back from the last frame, which gets gain 0.
  for (size_t i = 0; i < out; ++i) {
    const float g = float(0.5 - 0.5 * std::cos(kPi * double(i) / double(out)));
    for (size_t c = 0; c < ch; ++c) buf.data[(frames - 1 - i) * ch + c] *= g;
  }
}

void RemoveDc(Buffer& buf) {
  // A 10 Hz high-pass: filtered noise and glides can leave an offset that thumps.
  const size_t ch = size_t(buf.channels);
  const float r = float(1 - 2 * kPi * 10 / kRate);
  for (size_t c = 0; c < ch; ++c) {
    float prevIn = 0, prevOut = 0;
    for (size_t i = c; i < buf.data.size(); i += ch) {
      const float out = buf.data[i] - prevIn + r * prevOut;
      // Keeps the unfiltered input, so it must be read before the sample is overwritten.
      prevIn = buf.data[i];
      prevOut = out;
      buf.data[i] = out;
    }
  }
}

float PeakOf(const Buffer& buf) {
  float peak = 0;
  for (float v : buf.data) peak = std::max(peak, std::abs(v));
  return peak;
}

void NormalisePeak(Buffer& buf, double peakDb) {
  const float peak = PeakOf(buf);
  if (peak <= 0) return;
  const float g = float(DbToGain(peakDb) / peak);
  for (float& v : buf.data) v *= g;
}

namespace {

// Clamped before narrowing, so 1.2 becomes 32767 instead of wrapping.
int16_t ToSample(float v) { return int16_t(std::clamp(RoundToSample(v * 32767.0f), -32767L, 32767L)); }

}  // namespace

Pcm ToPcm(const Buffer& buf) {
  Pcm pcm;
  pcm.sampleRate = kRate;
  pcm.channels = buf.channels;
  pcm.samples.resize(buf.data.size());
  for (size_t i = 0; i < buf.data.size(); ++i) pcm.samples[i] = ToSample(buf.data[i]);
  return pcm;
}

void AppendPcm(const Buffer& buf, float gain, std::vector<int16_t>& out) {
  const size_t at = out.size();
  out.resize(at + buf.data.size());
  for (size_t i = 0; i < buf.data.size(); ++i) {
    const float v = buf.data[i] * gain;  // stored first, as NormalisePeak then ToPcm would
    out[at + i] = ToSample(v);
  }
}

double LoudnessDb(const Buffer& buf) {
  const size_t ch = size_t(buf.channels);
  const size_t frames = buf.frames();
  const size_t window = std::min(frames, ToFrames(0.05));
  if (window == 0) return -200;
  double loudest = 0;
  for (size_t start = 0; start + window <= frames; start += window / 2) {
    double sum = 0;
    for (size_t i = start * ch; i < (start + window) * ch; ++i) sum += double(buf.data[i]) * buf.data[i];
    loudest = std::max(loudest, sum / double(window * ch));
  }
  return loudest > 0 ? 10 * std::log10(loudest) : -200;
}

Pcm FinishClip(Buffer& buf, double loudnessDb) {
  RemoveDc(buf);
  FadeEdges(buf, 0.002, 0.006);
  float peak = 0;
  for (float v : buf.data) peak = std::max(peak, std::abs(v));
  if (peak > 0) {
    // The smaller gain wins: from -20 dB to a target of -15 asks for 1.78, but a peak of 0.4
    // allows only 1.25.
    const double gain = std::min(DbToGain(loudnessDb - LoudnessDb(buf)), DbToGain(kPeakCeilingDb) / peak);
    for (float& v : buf.data) v *= float(gain);
  }
  return ToPcm(buf);
}

}  // namespace eng::synth
