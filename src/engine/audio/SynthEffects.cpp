// The short effects: growls, steps, swishes, clicks, the splash and the coin.
#include "engine/audio/SynthInstruments.h"
#include "engine/audio/SynthRecipes.h"

namespace eng::synth {

// A soft growl from far below: a low horn fluttering at ~20 Hz under dark noise.
Pcm Roar1() {
  Buffer b = MakeBuffer(1.35, 1);
  AddTone(b, {.hz = 72, .hold = 0.9, .release = 0.4, .attack = 0.18, .glideTo = 52, .glideTime = 1.2,
              .vibratoHz = 4.5, .vibratoCents = 25, .tremoloHz = 23, .tremoloDepth = 0.5, .gain = 0.55,
              .timbre = Timbre::Reed});
  AddNoise(b, {.hold = 0.85, .release = 0.45, .attack = 0.15, .fromHz = 420, .toHz = 170, .q = 0.9,
               .lowPass = true, .wobbleHz = 23, .wobbleDepth = 0.6, .gain = 1.2, .seed = 11});
  return FinishClip(b, kLoudDb);
}

// Two breaths, "grr-rrh", a little higher than the first roar.
Pcm Roar2() {
  Buffer b = MakeBuffer(1.45, 1);
  AddTone(b, {.hz = 88, .hold = 0.45, .release = 0.3, .attack = 0.12, .glideTo = 64, .tremoloHz = 28,
              .tremoloDepth = 0.55, .gain = 0.5, .timbre = Timbre::Reed});
  AddTone(b, {.start = 0.45, .hz = 80, .hold = 0.55, .release = 0.4, .attack = 0.15, .glideTo = 50,
              .tremoloHz = 19, .tremoloDepth = 0.5, .gain = 0.55, .timbre = Timbre::Reed});
  AddNoise(b, {.hold = 0.45, .release = 0.3, .attack = 0.1, .fromHz = 520, .toHz = 240, .lowPass = true,
               .wobbleHz = 28, .wobbleDepth = 0.6, .gain = 1.1, .seed = 21});
  AddNoise(b, {.start = 0.45, .hold = 0.55, .release = 0.4, .attack = 0.15, .fromHz = 460, .toHz = 160,
               .lowPass = true, .wobbleHz = 19, .wobbleDepth = 0.6, .gain = 1.1, .seed = 22});
  return FinishClip(b, kLoudDb);
}

Pcm Footstep() {
  Buffer b = MakeBuffer(0.12, 1);
  AddTone(b, {.hz = 150, .hold = 0.05, .release = 0.06, .attack = 0.002, .decay = 0.035, .glideTo = 65,
              .glideTime = 0.04});
  AddNoise(b, {.hold = 0.012, .release = 0.025, .attack = 0.001, .fromHz = 1400, .toHz = 500, .lowPass = true,
               .gain = 0.35, .seed = 31});
  return FinishClip(b, -19);
}

// Air rushing past: band-passed noise sweeping up.
Pcm Swish() {
  Buffer b = MakeBuffer(0.26, 1);
  AddNoise(b, {.hold = 0.12, .release = 0.13, .attack = 0.08, .fromHz = 450, .toHz = 3200, .q = 1.6, .seed = 41});
  AddNoise(b, {.hold = 0.12, .release = 0.13, .attack = 0.08, .fromHz = 900, .toHz = 5200, .q = 2.5,
               .gain = 0.4, .seed = 42});
  return FinishClip(b, -19);
}

// "Boing": an upward glide with a quick wobble.
Pcm Bounce() {
  Buffer b = MakeBuffer(0.32, 1);
  AddTone(b, {.hz = 170, .hold = 0.16, .release = 0.14, .attack = 0.003, .decay = 0.14, .glideTo = 340,
              .glideTime = 0.05, .vibratoHz = 11, .vibratoCents = 45, .timbre = Timbre::Soft});
  AddTone(b, {.hz = 340, .hold = 0.16, .release = 0.14, .attack = 0.003, .decay = 0.1, .glideTo = 680,
              .glideTime = 0.05, .vibratoHz = 11, .vibratoCents = 45, .gain = 0.25});
  return FinishClip(b, kLoudDb);
}

Pcm Click() {
  Buffer b = MakeBuffer(0.05, 1);
  AddTone(b, {.hz = 1500, .hold = 0.012, .release = 0.025, .attack = 0.0015, .decay = 0.01, .glideTo = 1150,
              .glideTime = 0.015});
  AddTone(b, {.hz = 3000, .hold = 0.006, .release = 0.012, .attack = 0.001, .decay = 0.004, .gain = 0.3});
  return FinishClip(b, -24);
}

// Caught: a plop, a wash of water settling, and bubbles rising.
Pcm Splash() {
  Buffer b = MakeBuffer(0.95, 1);
  AddTone(b, {.hz = 95, .hold = 0.06, .release = 0.1, .attack = 0.003, .decay = 0.06, .glideTo = 48,
              .glideTime = 0.08, .gain = 0.7});
  AddNoise(b, {.hold = 0.2, .release = 0.6, .attack = 0.006, .decay = 0.22, .fromHz = 6500, .toHz = 450,
               .q = 0.9, .lowPass = true, .seed = 51});
  AddNoise(b, {.hold = 0.25, .release = 0.5, .attack = 0.02, .decay = 0.3, .fromHz = 1100, .toHz = 350,
               .q = 1.2, .gain = 0.6, .seed = 52});
  Noise pick(53);
  for (int i = 0; i < 9; ++i) {
    const double at = 0.08 + i * 0.075 + pick.Range(-0.02f, 0.02f);
    AddBubble(b, at, pick.Range(550, 1400), pick.Range(0.045f, 0.08f), 0.35 * (1 - i / 12.0));
  }
  return FinishClip(b, kLoudDb);
}

// A bubble-like "bloop" up.
Pcm Popup() {
  Buffer b = MakeBuffer(0.22, 1);
  AddTone(b, {.hz = 420, .hold = 0.1, .release = 0.1, .attack = 0.004, .decay = 0.09, .glideTo = 900,
              .glideTime = 0.07, .timbre = Timbre::Soft});
  AddTone(b, {.start = 0.05, .hz = 1350, .hold = 0.05, .release = 0.08, .attack = 0.002, .decay = 0.05,
              .gain = 0.22, .timbre = Timbre::Bell});
  return FinishClip(b, -16);
}

// Played on every carousel step: tiny and dry.
Pcm Tick() {
  Buffer b = MakeBuffer(0.045, 1);
  AddTone(b, {.hz = 2300, .hold = 0.006, .release = 0.025, .attack = 0.0008, .decay = 0.006});
  AddTone(b, {.hz = 1150, .hold = 0.01, .release = 0.02, .attack = 0.001, .decay = 0.01, .gain = 0.5});
  return FinishClip(b, -27);
}

// Two bell notes a fourth apart. Kept low (G5, C6) and short because the counter
// plays it up to 2.8 times higher, ten in a row.
Pcm Coin() {
  Buffer b = MakeBuffer(0.34, 1);
  AddTone(b, {.hz = NoteHz(79), .hold = 0.055, .release = 0.03, .attack = 0.002, .decay = 0.06, .gain = 0.7,
              .timbre = Timbre::Bell});
  AddTone(b, {.start = 0.05, .hz = NoteHz(84), .hold = 0.2, .release = 0.08, .attack = 0.002, .decay = 0.11,
              .timbre = Timbre::Bell});
  return FinishClip(b, -18);
}

}  // namespace eng::synth
