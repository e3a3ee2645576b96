// The music: a calm loop in F major at 90 bpm, eight bars (21.3 s). Notes that ring
// past the end wrap to the start, so the loop point is seamless.
#include "engine/audio/SynthInstruments.h"
#include "engine/audio/SynthRecipes.h"

namespace eng::synth {
namespace {

constexpr double kBeat = 60.0 / 90;  // exactly 29400 samples
constexpr int kBars = 8;
constexpr double kLoopSeconds = kBars * 4 * kBeat;

struct Chord {
  double bass;       // root, octave 2 or 3
  double pad[3];     // voiced close around middle C
  double arp[4];     // chord tones an octave up
};

// F | Am | Bb | C | F | Dm | Gm | C
constexpr Chord kChords[kBars] = {
    {41, {57, 60, 65}, {65, 69, 72, 77}}, {45, {57, 60, 64}, {64, 69, 72, 76}},
    {46, {58, 62, 65}, {65, 70, 74, 77}}, {48, {55, 60, 64}, {64, 67, 72, 76}},
    {41, {57, 60, 65}, {65, 69, 72, 77}}, {50, {57, 62, 65}, {65, 69, 74, 77}},
    {43, {58, 62, 67}, {67, 70, 74, 79}}, {48, {55, 60, 64}, {64, 67, 72, 76}},
};

struct Note {
  double beat, beats, midi;
};

// Beat, length in beats, MIDI note.
constexpr Note kMelody[] = {
    {0, 1, 81},    {1, 1, 84},     {2, 1.5, 81},  {3.5, 0.5, 79},   // F
    {4, 1.5, 76},  {5.5, 0.5, 77}, {6, 2, 81},                      // Am
    {8, 1, 77},    {9, 1, 82},     {10, 1.5, 86}, {11.5, 0.5, 84},  // Bb
    {12, 3, 79},   {15, 1, 72},                                     // C
    {16, 1, 81},   {17, 1, 84},    {18, 1, 86},   {19, 1, 84},      // F
    {20, 1.5, 81}, {21.5, 0.5, 77}, {22, 2, 74},                    // Dm
    {24, 1, 79},   {25, 1, 82},    {26, 1, 81},   {27, 1, 79},      // Gm
    {28, 3, 76},   {31, 1, 79},                                     // C, and back to the top
};

// The pad swells eight times per loop, so the swell meets itself at the seam.
constexpr double kSwellHz = 8 / kLoopSeconds;

// Each chord note twice, a little flat on the left and sharp on the right: a slow shimmer.
void AddPad(Buffer& b) {
  Buffer pad = MakeBuffer(kLoopSeconds, 2, true);
  for (int bar = 0; bar < kBars; ++bar)
    for (double note : kChords[bar].pad)
      for (int side = 0; side < 2; ++side)
        AddTone(pad, {.start = bar * 4 * kBeat, .hz = NoteHz(note + (side ? 0.06 : -0.06)),
                      .hold = 4 * kBeat + 0.2, .release = 0.9, .attack = 0.5, .gain = 0.07,
                      .pan = side ? 0.5 : -0.5});
  for (size_t i = 0; i < pad.frames(); ++i) {
    const float swell = 1 - 0.3f * (0.5f + 0.5f * Sine(float(kSwellHz * double(i) / kRate)));
    b.data[i * 2] += pad.data[i * 2] * swell;
    b.data[i * 2 + 1] += pad.data[i * 2 + 1] * swell;
  }
}

void AddBass(Buffer& b) {
  // Root, octave, fifth, octave: a gentle bounce.
  const Note pattern[] = {{0, 1.5, 0}, {1.5, 0.5, 12}, {2, 1.5, 7}, {3.5, 0.5, 12}};
  for (int bar = 0; bar < kBars; ++bar)
    for (const Note& n : pattern)
      AddTone(b, {.start = (bar * 4 + n.beat) * kBeat, .hz = NoteHz(kChords[bar].bass + n.midi),
                  .hold = n.beats * kBeat * 0.85, .release = 0.08, .attack = 0.008, .decay = 0.5,
                  .gain = n.midi == 12 ? 0.32 : 0.5, .timbre = Timbre::Soft});
}

void AddPulse(Buffer& b) {
  for (int beat = 0; beat < kBars * 4; ++beat) {
    if (beat % 2 == 0)
      AddTone(b, {.start = beat * kBeat, .hz = 85, .hold = 0.06, .release = 0.12, .attack = 0.003,
                  .decay = 0.08, .glideTo = 45, .glideTime = 0.07, .gain = 0.3});
    AddNoise(b, {.start = (beat + 0.5) * kBeat, .hold = 0.015, .release = 0.04, .attack = 0.003,
                 .fromHz = 7000, .toHz = 6000, .q = 1, .gain = 0.05, .pan = 0.3, .seed = uint32_t(100 + beat)});
  }
}

void AddArp(Buffer& b) {
  const int order[] = {0, 1, 2, 3, 1, 2, 3, 2};
  for (int bar = 0; bar < kBars; ++bar)
    for (int i = 0; i < 8; ++i)
      AddTone(b, {.start = (bar * 4 + i * 0.5) * kBeat, .hz = NoteHz(kChords[bar].arp[order[i]]), .hold = 0.25,
                  .release = 0.3, .attack = 0.003, .decay = 0.22, .gain = i % 2 ? 0.16 : 0.2,
                  .pan = i % 2 ? 0.4 : -0.4, .timbre = Timbre::Mallet});
}

void AddMelody(Buffer& b) {
  for (const Note& n : kMelody)
    AddTone(b, {.start = n.beat * kBeat, .hz = NoteHz(n.midi), .hold = n.beats * kBeat * 0.92, .release = 0.2,
                .attack = 0.04, .decay = 2, .vibratoHz = 5, .vibratoCents = 10, .gain = 0.3, .pan = 0.15,
                .timbre = Timbre::Soft});
}

void AddBubbles(Buffer& b) {
  Noise pick(81);
  for (int i = 0; i < 14; ++i)
    AddBubble(b, pick.Range(0, float(kLoopSeconds)), pick.Range(500, 1300), pick.Range(0.04f, 0.08f), 0.1,
              pick.Range(-0.7f, 0.7f));
}

}  // namespace

Pcm Theme() {
  Buffer mix = MakeBuffer(kLoopSeconds, 2, true);
  AddPad(mix);
  AddBass(mix);
  AddPulse(mix);
  AddBubbles(mix);
  // The tunes get an echo of their own, three eighths behind.
  Buffer tunes = MakeBuffer(kLoopSeconds, 2, true);
  AddArp(tunes);
  AddMelody(tunes);
  AddEcho(tunes, 1.5 * kBeat, 0.3, 0.3);
  for (size_t i = 0; i < mix.data.size(); ++i) mix.data[i] += tunes.data[i];
  // No fades and no offset filter here: either would put a seam at the loop point.
  NormalisePeak(mix, kPeakCeilingDb);
  return ToPcm(mix);
}

}  // namespace eng::synth
