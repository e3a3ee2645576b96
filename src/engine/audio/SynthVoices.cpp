// The characters' voices: little sung syllables, a babble rather than words.
#include "engine/audio/SynthInstruments.h"
#include "engine/audio/SynthRecipes.h"

namespace eng::synth {
namespace {

// Vowel formants (Hz), rough adult values; at these pitches they read as cartoon vowels.
struct Vowel {
  double f1, f2;
};
constexpr Vowel kEe{300, 2200}, kEh{550, 1800}, kAh{750, 1150}, kOh{520, 850}, kOo{320, 800};

Syllable Say(double start, double hold, double hz, double glideTo, Vowel from, Vowel to) {
  return {.start = start, .hold = hold, .release = 0.05, .attack = 0.012, .hz = hz, .glideTo = glideTo,
          .f1 = from.f1, .f2 = from.f2, .f1To = to.f1, .f2To = to.f2};
}

}  // namespace

// "Wi-ya!": small and quick.
Pcm VoiceHigh() {
  Buffer b = MakeBuffer(0.3, 1);
  Syllable a = Say(0, 0.085, 520, 640, kEe, kAh);
  a.vibratoHz = 9;
  a.vibratoCents = 30;
  AddSyllable(b, a);
  AddSyllable(b, Say(0.13, 0.09, 660, 540, kAh, kOh));
  return FinishClip(b, kLoudDb);
}

// "Bo-wum": round and low.
Pcm VoiceLow() {
  Buffer b = MakeBuffer(0.42, 1);
  AddSyllable(b, Say(0, 0.13, 170, 210, kOh, kAh));
  Syllable s = Say(0.19, 0.12, 200, 150, kOo, kOh);
  s.release = 0.08;
  s.vibratoHz = 7;
  s.vibratoCents = 30;
  AddSyllable(b, s);
  return FinishClip(b, kLoudDb);
}

// "Di-di-dee!": three bright steps up.
Pcm VoiceBright() {
  Buffer b = MakeBuffer(0.32, 1);
  const double pitch[] = {700, 840, 1050};
  for (int i = 0; i < 3; ++i) {
    Syllable s = Say(0.085 * i, 0.05, pitch[i], pitch[i] * 1.08, kEe, kEh);
    s.release = 0.035;
    s.attack = 0.006;
    AddSyllable(b, s);
  }
  return FinishClip(b, kLoudDb);
}

// "Bloo-bloo-bloop", each with a bubble after it.
Pcm VoiceBubble() {
  Buffer b = MakeBuffer(0.45, 1);
  const double from[] = {300, 340, 380}, to[] = {520, 560, 700}, bubble[] = {800, 1000, 1250};
  for (int i = 0; i < 3; ++i) {
    AddSyllable(b, Say(0.13 * i, 0.07, from[i], to[i], kOo, kOo));
    AddBubble(b, 0.13 * i + 0.05, bubble[i], 0.05, 0.3);
  }
  return FinishClip(b, kLoudDb);
}

}  // namespace eng::synth
