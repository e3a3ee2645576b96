#pragma once
// The synth's working parts: a float buffer, a table sine, seeded noise, a filter, and
// the finishing steps (edge fades, peak normalising, 16-bit output).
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
  // Whether a sound from frame `start`, `length` frames long, leaves nothing here.
  bool Misses(size_t start, size_t length) const {
    return !loop && (start + length <= first || start >= first + frames());
  }
};

Buffer MakeBuffer(double seconds, int channels, bool loop = false);
size_t ToFrames(double seconds);

// Equal-power gains for a pan from -1 (left) to 1 (right).
struct Pan {
  explicit Pan(double pan);
  float left, right;
};

// Adds one mono sample at a frame, panned on stereo buffers. Frames past the end wrap
// on loops and are dropped otherwise, as are frames before a window's first. Inline: it runs for every sample of every note.
inline void AddAt(Buffer& buf, size_t frame, float value, Pan pan) {
  if (frame < buf.first) return;
  frame -= buf.first;
  const size_t frames = buf.data.size() / size_t(buf.channels);
  if (frame >= frames) {
    if (!buf.loop || frames == 0) return;
    frame %= frames;
  }
  if (buf.channels == 1) {
    buf.data[frame] += value;
  } else {
    buf.data[frame * 2] += value * pan.left;
    buf.data[frame * 2 + 1] += value * pan.right;
  }
}

// Sine of a phase given in cycles, from a table with linear steps: the synth calls it
// tens of millions of times, so it is inline.
inline constexpr int kSineTableSize = 4096;
extern const float* const kSineTable;  // kSineTableSize + 1 entries, filled before main()

// For a phase already in [0, 1): what the oscillators keep.
inline float SineOfUnitPhase(float phase) {
  const float pos = phase * kSineTableSize;
  const int i = int(pos) & (kSineTableSize - 1);
  const float frac = pos - float(int(pos));
  return kSineTable[i] + (kSineTable[i + 1] - kSineTable[i]) * frac;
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
