#pragma once
// The synth's working parts: a float buffer, a table sine, seeded noise, a filter, and
// the finishing steps (edge fades, peak normalising, 16-bit output).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/Pcm.h"

namespace eng::synth {

inline constexpr int kRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;

// Big buffers come straight from the system and go back to it when freed; the heap would
// keep them, in the arena of the worker thread that made them, long after the music is made.
void* AllocatePages(size_t bytes);  // throws std::bad_alloc
void FreePages(void* p, size_t bytes);

template <class T>
struct SystemPages {
  using value_type = T;
  SystemPages() = default;
  template <class U>
  SystemPages(const SystemPages<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(AllocatePages(n * sizeof(T))); }
  void deallocate(T* p, size_t n) { FreePages(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const SystemPages<U>&) const { return true; }
};

struct Buffer {
  int channels = 1;
  bool loop = false;  // writes past the end wrap to the start: a seamless music loop
  size_t first = 0;   // the frame its first sample stands for: a window onto a longer sound
  std::vector<float, SystemPages<float>> data;

  size_t frames() const { return data.size() / size_t(channels); }
};

// The frames of a sound, counted from its start, that a buffer keeps: [from, to). A
// window drops those before its first and after its end; a loop wraps all past its first.
struct Heard {
  size_t from = 0, to = 0;
  bool none() const { return from >= to; }
};
Heard HeardIn(const Buffer& buf, size_t start, size_t length);

Buffer MakeBuffer(double seconds, int channels, bool loop = false);
size_t ToFrames(double seconds);

// Equal-power gains for a pan from -1 (left) to 1 (right).
struct Pan {
  explicit Pan(double pan);
  float left, right;
};

// Adds sample(i) for every i heard, in order, at frame start + i, panned on stereo
// buffers. The frames are found a span at a time (two or more where a loop wraps), not
// for every sample: this runs for every sample of every note.
template <class Sample>
void AddRun(Buffer& buf, size_t start, Heard heard, Pan pan, Sample&& sample) {
  const size_t frames = buf.frames();
  if (frames == 0) return;
  for (size_t i = heard.from; i < heard.to;) {
    size_t frame = start + i - buf.first;
    if (frame >= frames) frame %= frames;  // only on a loop: a window ends the run first
    const size_t n = std::min(heard.to - i, frames - frame);
    if (buf.channels == 1) {
      float* out = buf.data.data() + frame;
      for (size_t k = 0; k < n; ++k) out[k] += sample(i + k);
    } else {
      float* out = buf.data.data() + frame * 2;
      for (size_t k = 0; k < n; ++k) {
        const float v = sample(i + k);
        out[k * 2] += v * pan.left;
        out[k * 2 + 1] += v * pan.right;
      }
    }
    i += n;
  }
}

// Sine of a phase given in cycles, from a table with linear steps: the synth calls it
// tens of millions of times, so it is inline.
inline constexpr int kSineTableSize = 4096;
// Each step's sine and its rise to the next (the difference as a float would give it),
// side by side: one look-up, no subtraction. kSineTableSize entries, filled before main().
struct SineStep {
  float at, rise;
};
extern const SineStep* const kSineTable;

// For a phase already in [0, 1): what the oscillators keep.
inline float SineOfUnitPhase(float phase) {
  const float pos = phase * kSineTableSize;
  const SineStep& s = kSineTable[int(pos) & (kSineTableSize - 1)];
  const float frac = pos - float(int(pos));
  return s.at + s.rise * frac;
}

inline float Sine(float cycles) {
  float phase = cycles - float(int(cycles));
  if (phase < 0) phase += 1;
  return SineOfUnitPhase(phase >= 1 ? 0 : phase);
}

// The same noise on every run (xorshift32), uniform in [-1, 1].
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  float Next();
  // Uniform in [lo, hi]: for picking times and pitches in recipes.
  float Range(float lo, float hi);

 private:
  uint32_t state_;
};

// Chamberlin state-variable filter; the cutoff may move every sample.
class Filter {
 public:
  void Set(double cutoffHz, double q);
  void Process(float in);
  float low() const { return low_; }
  float band() const { return band_; }

 private:
  float f_ = 0.1f, damp_ = 1, low_ = 0, band_ = 0;
};

double NoteHz(double midiNote);
double DbToGain(double db);

// Raised-cosine fades so a clip starts and ends on silence whatever rings inside it.
void FadeEdges(Buffer& buf, double inSeconds, double outSeconds);
void RemoveDc(Buffer& buf);
float PeakOf(const Buffer& buf);
void NormalisePeak(Buffer& buf, double peakDb);
Pcm ToPcm(const Buffer& buf);
// The samples times gain, rounded as ToPcm rounds them, added to the end of out: for
// sound made a piece at a time.
void AppendPcm(const Buffer& buf, float gain, std::vector<int16_t>& out);

// Every clip peaks at or below this.
inline constexpr double kPeakCeilingDb = -6;
// The RMS of the loudest 50 ms: close to how loud a short sound seems.
double LoudnessDb(const Buffer& buf);
// The last steps of every clip: no offset, silent edges, and one gain that brings its
// loudness to loudnessDb unless that would push the peak over the ceiling.
Pcm FinishClip(Buffer& buf, double loudnessDb);

}  // namespace eng::synth
