#pragma once
// The synth's instruments: tones with a few partials, filtered noise bursts, sung
// syllables for the characters, and an echo. Every one has its own attack and release.
#include <cstdint>

#include "engine/audio/SynthKit.h"

namespace eng::synth {

enum class Timbre {
  Sine,
  Soft,    // a rounded triangle
  Bell,    // bright partials that die away first
  Mallet,  // marimba-like: a knock on a wooden bar
  Reed,    // a mellow horn for fanfares and the growl
};

struct Tone {
  double start = 0;  // seconds
  double hz = 440;
  double hold = 0.1;  // from the start to the release
  double release = 0.05;
  double attack = 0.005;
  double decay = 0;  // e-folding time while held; 0 holds the level
  double glideTo = 0;  // 0: no glide; else the pitch slides there (exponentially)
  double glideTime = 0;  // 0: over the hold
  double vibratoHz = 0, vibratoCents = 0;
  double tremoloHz = 0, tremoloDepth = 0;  // phase from buffer time, so loops stay in step
  double gain = 1, pan = 0;
  Timbre timbre = Timbre::Sine;
};
void AddTone(Buffer& buf, const Tone& tone);

struct NoiseBurst {
  double start = 0, hold = 0.1, release = 0.1, attack = 0.005, decay = 0;
  double fromHz = 1000, toHz = 1000;  // the filter sweeps over the whole burst
  double q = 0.7;
  bool lowPass = false;  // band-pass otherwise
  double wobbleHz = 0, wobbleDepth = 0;  // amplitude flutter, for growls
  double gain = 1, pan = 0;
  uint32_t seed = 1;
};
void AddNoise(Buffer& buf, const NoiseBurst& burst);

// A voiced syllable: harmonics of a gliding pitch shaped by two vowel formants.
struct Syllable {
  double start = 0, hold = 0.1, release = 0.05, attack = 0.01;
  double hz = 400, glideTo = 0;
  double f1 = 500, f2 = 1500;  // vowel at the start
  double f1To = 0, f2To = 0;   // vowel at the end; 0 keeps it
  double vibratoHz = 0, vibratoCents = 0;
  double gain = 1, pan = 0;
};
void AddSyllable(Buffer& buf, const Syllable& s);

// A bubble: a sine whose pitch rises as it pops.
void AddBubble(Buffer& buf, double start, double hz, double length, double gain, double pan = 0);

// A feedback echo, left and right alternating on stereo buffers. On a loop it runs two
// passes so the echoes at the start are those from the end.
void AddEcho(Buffer& buf, double delaySeconds, double feedback, double mix);

// The same echo over a sound made a window at a time: the delay line carries on from one
// window to the next, so windows given in order come out as the whole buffer would.
// `frames`: the whole sound's, which bounds the delay as AddEcho's buffer does.
class EchoLine {
 public:
  EchoLine(double delaySeconds, double feedback, double mix, int channels, size_t frames);
  // `write` false: only heard, to fill the delay line.
  void Run(Buffer& buf, bool write = true);

 private:
  size_t d_, ch_, count_ = 0;
  float fb_, m_;
  std::vector<float> dry_, wet_;
};

}  // namespace eng::synth
