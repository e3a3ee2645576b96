/*
 * Measures how loud 16-bit PCM is and wraps it in a WAV container. Levels are worked out in double
 * and divided by 32768, so they come out as fractions of full scale. Every WAV function goes
 * through WriteHeader, which fills the first 44 bytes in file order through a Writer; EncodeWav
 * then lets the same Writer run on into the samples.
 */
#include "engine/audio/Pcm.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Frames from `from` up to but not including `to`, across all channels. Widening before abs lets
// -32768 give exactly 1.0.
double FrameMax(const Pcm& pcm, size_t from, size_t to) {
  double m = 0;
  for (size_t i = from * size_t(pcm.channels); i < to * size_t(pcm.channels); ++i)
    m = std::max(m, std::abs(double(pcm.samples[i])));
  return m / 32768.0;
}

// Little-endian fields into a buffer sized up front.
class Writer {
 public:
  explicit Writer(std::vector<uint8_t>& out) : out_(out) {}
  void U16(uint32_t v) {
    out_[at_++] = uint8_t(v);
    out_[at_++] = uint8_t(v >> 8);
  }
  void U32(uint32_t v) {
    U16(v & 0xffff);
    U16(v >> 16);
  }
  // Taking an array of five accepts only four-character literals; the closing null is not written.
  void Tag(const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out_[at_++] = uint8_t(tag[i]);
  }

 private:
  std::vector<uint8_t>& out_;
  size_t at_ = 0;
};

}  // namespace

double ToDb(double fraction) { return fraction > 0 ? 20 * std::log10(fraction) : -200; }

PcmLevels MeasureLevels(const Pcm& pcm) {
  PcmLevels l;
  const size_t frames = pcm.frames();
  if (frames == 0) return l;
  const size_t ch = size_t(pcm.channels);
  double sum = 0;
  for (int16_t s : pcm.samples) sum += double(s) * s;
  l.rms = std::sqrt(sum / double(pcm.samples.size())) / 32768.0;
  l.peak = FrameMax(pcm, 0, frames);

  const size_t window = std::max<size_t>(1, size_t(pcm.sampleRate) / 20);
  for (size_t start = 0; start < frames; start += window / 2) {
    const size_t end = std::min(frames, start + window);
    double w = 0;
    for (size_t i = start * ch; i < end * ch; ++i) w += double(pcm.samples[i]) * pcm.samples[i];
    l.loudestWindowRms = std::max(l.loudestWindowRms, std::sqrt(w / double((end - start) * ch)) / 32768.0);
    // Stops at the first window that reaches the end, so no shorter leftover is measured after it:
    // 3000 frames at 44100 Hz give 0-2205 and 1102-3000.
    if (end == frames) break;
  }

  // 44 frames at 44100 Hz. In a shorter clip, head and tail both cover all of it.
  const size_t edge = std::min(frames, std::max<size_t>(1, size_t(pcm.sampleRate) / 1000));
  l.headPeak = FrameMax(pcm, 0, edge);
  l.tailPeak = FrameMax(pcm, frames - edge, frames);
  l.edge = std::max(FrameMax(pcm, 0, 1), FrameMax(pcm, frames - 1, frames));
  return l;
}

namespace {

void WriteHeader(const Pcm& pcm, Writer& w, size_t samples) {
  const uint32_t dataBytes = uint32_t(samples * 2);
  const uint32_t blockAlign = uint32_t(pcm.channels) * 2;
  w.Tag("RIFF");
  // The RIFF size leaves out its own tag and size field: 44 - 8 = 36, plus the samples.
  w.U32(36 + dataBytes);
  w.Tag("WAVE");
  w.Tag("fmt ");
  w.U32(16);
  w.U16(1);  // integer PCM
  w.U16(uint32_t(pcm.channels));
  w.U32(uint32_t(pcm.sampleRate));
  w.U32(uint32_t(pcm.sampleRate) * blockAlign);
  w.U16(blockAlign);
  w.U16(16);
  w.Tag("data");
  w.U32(dataBytes);
}

}  // namespace

std::vector<uint8_t> WavHeader(const Pcm& pcm) {
  std::vector<uint8_t> out(kWavHeaderBytes);
  Writer w(out);
  WriteHeader(pcm, w, pcm.samples.size());
  return out;
}

// For samples that are not at hand yet: only the shape and the frame count are needed.
std::vector<uint8_t> WavHeader(int sampleRate, int channels, size_t frames) {
  Pcm shape;
  shape.sampleRate = sampleRate;
  shape.channels = channels;
  std::vector<uint8_t> out(kWavHeaderBytes);
  Writer w(out);
  WriteHeader(shape, w, frames * size_t(channels));
  return out;
}

std::vector<uint8_t> EncodeWav(const Pcm& pcm) {
  std::vector<uint8_t> out(kWavHeaderBytes + pcm.samples.size() * 2);
  Writer w(out);
  WriteHeader(pcm, w, pcm.samples.size());
  // The cast keeps the bit pattern, so -2 is stored as FE FF.
  for (int16_t s : pcm.samples) w.U16(uint16_t(s));
  return out;
}

}  // namespace eng
