#include "engine/audio/SynthInstruments.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <type_traits>

namespace eng::synth {
namespace {

struct Partial {
  float ratio, amp, decayScale;  // decayScale shortens the upper partials' ring
};

constexpr Partial kSine[] = {{1, 1, 1}};
constexpr Partial kSoft[] = {{1, 1, 1}, {2, 0.12f, 0.7f}, {3, 0.09f, 0.6f}, {5, 0.03f, 0.5f}};
constexpr Partial kBell[] = {{1, 1, 1}, {2, 0.42f, 0.6f}, {3, 0.18f, 0.4f}, {4.2f, 0.1f, 0.25f},
                             {5.4f, 0.05f, 0.18f}};
// With a decay of 0.25 s the 9.9 partial falls to 1/e in 0.25 * 0.08 = 0.02 s, which leaves the
// knock at the front.
constexpr Partial kMallet[] = {{1, 1, 1}, {3.98f, 0.28f, 0.2f}, {9.9f, 0.06f, 0.08f}};
constexpr Partial kReed[] = {{1, 1, 1},        {2, 0.5f, 0.9f},  {3, 0.34f, 0.8f},
                             {4, 0.18f, 0.7f}, {5, 0.1f, 0.6f},  {6, 0.05f, 0.5f}};

std::span<const Partial> PartialsOf(Timbre t) {
  switch (t) {
    case Timbre::Soft: return kSoft;
    case Timbre::Bell: return kBell;
    case Timbre::Mallet: return kMallet;
    case Timbre::Reed: return kReed;
    default: return kSine;
  }
}

// Partials above this are left out: near Nyquist they would only add harshness.
constexpr double kTopHz = 15000;

// Smooth (sine-squared) attack, flat hold, smooth release. It runs for every sample of
// every note, hence the reciprocals and the table sine.
class Envelope {
 public:
  Envelope(size_t attack, size_t releaseAt, size_t release)
      : attack_(attack), releaseAt_(releaseAt), release_(release),
        attackStep_(0.25f / float(attack)), releaseStep_(0.25f / float(release)) {}
  size_t length() const { return releaseAt_ + release_; }
  size_t attack() const { return attack_; }
  size_t releaseAt() const { return releaseAt_; }

  // At(i) for i in the attack, and in the release: the level is 1 between.
  float Rise(size_t i) const {
    const float s = SineOfUnitPhase(float(i) * attackStep_);
    return s * s;
  }
  float Fall(size_t i) const {
    const float c = SineOfUnitPhase(0.25f + float(i - releaseAt_) * releaseStep_);
    return c * c;
  }

  // The attack ends at or before the release point, so at most one of them applies.
  float At(size_t i) const { return i < attack_ ? Rise(i) : i >= releaseAt_ ? Fall(i) : 1.0f; }

 private:
  size_t attack_, releaseAt_, release_;
  float attackStep_, releaseStep_;
};

// Frame counts of a note's attack, release point and release, never zero.
Envelope MakeEnvelope(double attack, double hold, double release) {
  const size_t a = std::max<size_t>(1, ToFrames(attack));
  // A hold shorter than the attack moves the release point back to the attack's end, so the two
  // ramps never overlap.
  return Envelope(a, std::max(a, ToFrames(hold)), std::max<size_t>(1, ToFrames(release)));
}

// Multiplied in once per sample, this leaves 1/e, about 0.37, after the given seconds.
float PerSampleFall(double seconds) { return seconds > 0 ? float(std::exp(-1.0 / (seconds * kRate))) : 1.0f; }

// Pitch multiplier per sample for an exponential glide.
double GlideStep(double from, double to, size_t frames) {
  if (to <= 0 || frames == 0) return 1;
  return std::pow(to / from, 1.0 / double(frames));
}

float Lfo(double hz, double seconds) { return hz > 0 ? Sine(float(hz * seconds)) : 0.0f; }

// A tone's partials, N of them: N is known when compiled, so they stay in registers.
template <size_t N>
struct Oscillators {
  std::array<float, N> ratio, phase, level, fall;

  void Set(size_t p, float r, float l, float f) {
    ratio[p] = r;
    phase[p] = 0;
    level[p] = l;
    fall[p] = f;
  }
  void Step(float inc) {
    for (size_t p = 0; p < N; ++p) {
      const float next = phase[p] + ratio[p] * inc;
      phase[p] = next >= 1 ? next - 1 : next;
    }
  }
  // The phases and levels one frame on, for a frame that is not heard.
  void Skip(float inc) {
    Step(inc);
    for (size_t p = 0; p < N; ++p) level[p] *= fall[p];
  }
  float Next(float inc) {
    Step(inc);
    float v = 0;
    for (size_t p = 0; p < N; ++p) {
      v += level[p] * SineOfUnitPhase(phase[p]);
      level[p] *= fall[p];
    }
    return v;
  }
};

// Three or four partials in the lanes of one vector (GCC and Clang vectors): each lane
// rounds exactly as the same steps on one float; a spare lane runs on silence.
using Floats4 = float __attribute__((vector_size(16)));
using Ints4 = int32_t __attribute__((vector_size(16)));

template <size_t N>
struct Oscillators4 {
  static_assert(N == 3 || N == 4);
  Floats4 ratio = {}, phase = {}, level = {}, fall = {};

  void Set(size_t p, float r, float l, float f) {
    ratio[p] = r;
    level[p] = l;
    fall[p] = f;
  }
  void Step(float inc) {
    const Floats4 next = phase + ratio * inc;
    // Less one where it reached 1; less nothing, exactly, elsewhere.
    phase = next - Floats4(Ints4(next >= 1.0f) & Ints4(Floats4{} + 1.0f));
  }
  void Skip(float inc) {
    Step(inc);
    level *= fall;
  }
  float Next(float inc) {
    Step(inc);
    const Floats4 pos = phase * float(kSineTableSize);
    const Ints4 whole = __builtin_convertvector(pos, Ints4);
    const Floats4 frac = pos - __builtin_convertvector(whole, Floats4);
    const Ints4 at = whole & (kSineTableSize - 1);
    const SineStep &s0 = kSineTable[at[0]], &s1 = kSineTable[at[1]], &s2 = kSineTable[at[2]],
                   &s3 = kSineTable[at[3]];
    const Floats4 base = {s0.at, s1.at, s2.at, s3.at}, rise = {s0.rise, s1.rise, s2.rise, s3.rise};
    const Floats4 t = level * (base + rise * frac);
    level *= fall;
    float v = 0;
    v += t[0];
    v += t[1];
    v += t[2];
    if constexpr (N == 4) v += t[3];
    return v;
  }
};

struct ToneParts {
  const Tone& t;
  Envelope env;
  Heard heard;
  size_t start, glideFrames;
  double step, vibDepth;
};

template <size_t N, class Partials>
void PlayTone(Buffer& buf, const ToneParts& tp, const Partials& partials) {
  const Tone& t = tp.t;
  std::conditional_t<N == 3 || N == 4, Oscillators4<N>, Oscillators<N>> osc;
  for (size_t p = 0; p < N; ++p) osc.Set(p, partials[p].ratio, partials[p].level, partials[p].fall);
  const bool vibrato = tp.vibDepth > 0, tremolo = t.tremoloDepth > 0;
  const bool gliding = tp.step != 1;
  double hz = t.hz;
  const float steadyInc = float(hz * (1.0 / kRate));
  bool fullDepth = false;  // the vibrato's fade-in is over: it only grows, so it stays over
  // The phase step of frame i; the pitch then moves on along its glide.
  auto increment = [&](size_t i) {
    double f = hz;
    if (vibrato) {
      const double local = double(i) * (1.0 / kRate);
      double depth = 1;
      if (!fullDepth) {
        depth = std::min(1.0, local / 0.15);
        fullDepth = depth == 1;
      }
      f *= 1 + tp.vibDepth * depth * Lfo(t.vibratoHz, local);
    }
    if (i < tp.glideFrames) hz *= tp.step;
    return float(f * (1.0 / kRate));
  };
  // A moving pitch's steps are made a block ahead: one frame's step does not wait on the
  // last, so the processor works on many at once rather than on one long chain.
  constexpr size_t kBlock = 64;
  std::array<float, kBlock> steps;
  size_t blockFrom = 0, blockTo = 0;
  auto stepAt = [&](size_t i) {
    if (!vibrato && !gliding) return steadyInc;
    if (i >= blockTo) {
      blockFrom = i;
      blockTo = std::min(i + kBlock, tp.env.length());
      for (size_t k = blockFrom; k < blockTo; ++k) steps[k - blockFrom] = increment(k);
    }
    return steps[i - blockFrom];
  };
  // Frames before the buffer's first are not heard, but the phases and levels they
  // leave are: only those are run on, so a window's samples are the whole sound's.
  for (size_t i = 0; i < tp.heard.from; ++i) osc.Skip(stepAt(i));

  const float gain = float(t.gain);
  auto tremoloOf = [&](size_t i) {
    return float(1 - t.tremoloDepth * (0.5 + 0.5 * Lfo(t.tremoloHz, t.start + double(i) * (1.0 / kRate))));
  };
  // The attack, the hold and the release each a run of its own: no test of where a frame
  // lies in the envelope for every sample.
  auto run = [&](size_t from, size_t to, auto level) {
    const Heard h{std::max(tp.heard.from, from), std::min(tp.heard.to, to)};
    if (h.none()) return;
    AddRun(buf, tp.start, h, Pan(t.pan), [&](size_t i) {
      const float v = osc.Next(stepAt(i));
      float g = level(i);
      if (tremolo) g *= tremoloOf(i);
      return v * g;
    });
  };
  const Envelope& env = tp.env;
  run(0, env.attack(), [&](size_t i) { return gain * env.Rise(i); });
  run(env.attack(), env.releaseAt(), [&](size_t) { return gain; });
  run(env.releaseAt(), env.length(), [&](size_t i) { return gain * env.Fall(i); });
}

}  // namespace

void AddTone(Buffer& buf, const Tone& t) {
  const size_t start = ToFrames(t.start);
  const Envelope env = MakeEnvelope(t.attack, t.hold, t.release);
  const Heard heard = HeardIn(buf, start, env.length());
  if (heard.none()) return;
  const size_t glideFrames = ToFrames(t.glideTime > 0 ? t.glideTime : t.hold);
  const double vibDepth = t.vibratoCents / 1200 * std::log(2.0);
  const ToneParts parts{t, env, heard, start, glideFrames, GlideStep(t.hz, t.glideTo, glideFrames), vibDepth};
  const double topHz = std::max(t.hz, t.glideTo) * (1 + vibDepth);

  struct Kept {
    float ratio, level, fall;
  };
  std::array<Kept, 8> kept{};
  size_t count = 0;
  for (const Partial& p : PartialsOf(t.timbre)) {
    if (p.ratio * topHz > kTopHz || count == kept.size()) continue;
    kept[count++] = {p.ratio, p.amp, t.decay > 0 ? PerSampleFall(t.decay * p.decayScale) : 1.0f};
  }
  switch (count) {
    case 0: return;
    case 1: return PlayTone<1>(buf, parts, kept);
    case 2: return PlayTone<2>(buf, parts, kept);
    case 3: return PlayTone<3>(buf, parts, kept);
    case 4: return PlayTone<4>(buf, parts, kept);
    case 5: return PlayTone<5>(buf, parts, kept);
    case 6: return PlayTone<6>(buf, parts, kept);
    case 7: return PlayTone<7>(buf, parts, kept);
    default: return PlayTone<8>(buf, parts, kept);
  }
}

void AddNoise(Buffer& buf, const NoiseBurst& b) {
  const size_t start = ToFrames(b.start);
  const Envelope env = MakeEnvelope(b.attack, b.hold, b.release);
  const size_t total = env.length();
  const Heard heard = HeardIn(buf, start, total);
  if (heard.none()) return;
  const double step = GlideStep(b.fromHz, b.toHz, total);
  const float fall = b.decay > 0 ? PerSampleFall(b.decay) : 1.0f;

  Noise noise(b.seed);
  Filter filter;
  double cutoff = b.fromHz;
  float level = 1;
  // The filtered noise of frame i, and its level.
  auto next = [&](size_t i) {
    if (i % 16 == 0) filter.Set(cutoff, b.q);
    filter.Process(noise.Next());
    cutoff *= step;
    const float at = level;
    level *= fall;
    return at;
  };
  for (size_t i = 0; i < heard.from; ++i) next(i);  // the filter's state carries on
  AddRun(buf, start, heard, Pan(b.pan), [&](size_t i) {
    const float at = next(i);
    float v = b.lowPass ? filter.low() : filter.band();
    float g = float(b.gain) * at * env.At(i);
    if (b.wobbleDepth > 0)
      g *= float(1 - b.wobbleDepth * (0.5 + 0.5 * Lfo(b.wobbleHz, double(i) / kRate)));
    return v * g;
  });
}

void AddSyllable(Buffer& buf, const Syllable& s) {
  const size_t start = ToFrames(s.start);
  const Envelope env = MakeEnvelope(s.attack, s.hold, s.release);
  const size_t total = env.length();
  const Heard heard = HeardIn(buf, start, total);
  if (heard.none()) return;
  const double step = GlideStep(s.hz, s.glideTo, total);
  const double f1To = s.f1To > 0 ? s.f1To : s.f1;
  const double f2To = s.f2To > 0 ? s.f2To : s.f2;
  const double vibDepth = s.vibratoCents / 1200 * std::log(2.0);
  const int harmonics = std::clamp(int(5000 / std::max(s.hz, s.glideTo)), 1, 24);

  std::array<float, 24> amp{};
  double hz = s.hz;
  float phase = 0;
  // Frame i's phase; every 32 frames, from `formantsFrom` on, the harmonics' levels.
  auto advance = [&](size_t i, size_t formantsFrom) {
    if (i % 32 == 0 && i + 32 > formantsFrom) {
      // The formants move with the vowel; recomputing every 32 samples is plenty.
      const double k = double(i) / double(total);
      const double f1 = s.f1 + (f1To - s.f1) * k, f2 = s.f2 + (f2To - s.f2) * k;
      for (int h = 0; h < harmonics; ++h) {
        const double fh = hz * (h + 1);
        const double a = std::exp(-std::pow((fh - f1) / 220, 2)) + 0.6 * std::exp(-std::pow((fh - f2) / 320, 2));
        amp[size_t(h)] = float((a + 0.03) / std::sqrt(h + 1.0));
      }
    }
    double f = hz;
    if (vibDepth > 0) f *= 1 + vibDepth * Lfo(s.vibratoHz, double(i) / kRate);
    phase += float(f / kRate);
    if (phase >= 1) phase -= 1;
    hz *= step;
  };
  for (size_t i = 0; i < heard.from; ++i) advance(i, heard.from);
  AddRun(buf, start, heard, Pan(s.pan), [&](size_t i) {
    advance(i, 0);
    float v = 0;
    for (int h = 0; h < harmonics; ++h) v += amp[size_t(h)] * Sine(phase * float(h + 1));
    return v * float(s.gain) * env.At(i);
  });
}

void AddBubble(Buffer& buf, double start, double hz, double length, double gain, double pan) {
  Tone t;
  t.start = start;
  t.hz = hz;
  t.glideTo = hz * 2.2;
  t.glideTime = length;
  t.attack = 0.002;
  // Hold and release add up to length, which is also the glide time, so the pitch is still rising
  // as the bubble fades.
  t.hold = length * 0.6;
  t.release = length * 0.4;
  t.decay = length * 0.4;
  t.gain = gain;
  t.pan = pan;
  AddTone(buf, t);
}

EchoLine::EchoLine(double delaySeconds, double feedback, double mix, int channels, size_t frames)
    : d_(std::clamp<size_t>(ToFrames(delaySeconds), 1, std::max<size_t>(1, frames))),
      ch_(size_t(channels)),
      fb_(float(feedback)),
      m_(float(mix)),
      dry_(d_ * ch_, 0.0f),
      wet_(d_ * ch_, 0.0f) {}

void EchoLine::Run(Buffer& buf, bool write) {
  const size_t frames = buf.frames();
  size_t at = count_ % d_;
  count_ += frames;
  for (size_t i = 0; i < frames; ++i, at = at + 1 == d_ ? 0 : at + 1) {
    // Each sample is read before it is overwritten, so no copy of the dry signal is kept.
    const size_t r = at * ch_;
    if (ch_ == 1) {
      const float w = dry_[r] + fb_ * wet_[r];
      const float in = buf.data[i];
      dry_[r] = in;
      wet_[r] = w;
      if (write) buf.data[i] = in + m_ * w;
    } else {
      // Ping-pong: the sum enters on the left and bounces right, left, right.
      const float wl = 0.5f * (dry_[r] + dry_[r + 1]) + fb_ * wet_[r + 1];
      const float wr = fb_ * wet_[r];
      const float inL = buf.data[i * 2], inR = buf.data[i * 2 + 1];
      dry_[r] = inL;
      dry_[r + 1] = inR;
      wet_[r] = wl;
      wet_[r + 1] = wr;
      if (write) {
        buf.data[i * 2] = inL + m_ * wl;
        buf.data[i * 2 + 1] = inR + m_ * wr;
      }
    }
  }
}

void AddEcho(Buffer& buf, double delaySeconds, double feedback, double mix) {
  if (buf.frames() == 0) return;
  EchoLine line(delaySeconds, feedback, mix, buf.channels, buf.frames());
  // On a loop a first pass fills the delay line, so the echoes at the start are those
  // from the end.
  if (buf.loop) line.Run(buf, false);
  line.Run(buf, true);
}

}  // namespace eng::synth
