// The musical cues. All in F major, like the music, so a cue over the loop never clashes.
#include <initializer_list>

#include "engine/audio/SynthInstruments.h"
#include "engine/audio/SynthRecipes.h"

namespace eng::synth {
namespace {

// Notes as MIDI numbers.
constexpr double F3 = 53, C4 = 60, E4 = 64, F4 = 65, Fs4 = 66, G4 = 67, A4 = 69, C5 = 72, E5 = 76,
                 F5 = 77, G5 = 79, A5 = 81, C6 = 84, F6 = 89, A6 = 93, C7 = 96, E7 = 100;

// Across the stereo field from left to right, for arpeggios.
double Spread(int i, int count, double width) {
  // For 4 notes and width 0.5 this gives -0.5, -0.17, 0.17 and 0.5. A single note sits in the
  // centre, which also avoids dividing by zero.
  return count > 1 ? -width + 2 * width * i / (count - 1) : 0;
}

}  // namespace

// The logo: a mallet arpeggio up, then a ringing bell chord.
Pcm Jingle() {
  Buffer b = MakeBuffer(1.8, 2);
  const double arp[] = {F5, A5, C6, F6};
  // Starts are 0.11 s apart while a note lasts 0.3 + 0.25 = 0.55 s, so the arpeggio's notes ring
  // over one another.
  for (int i = 0; i < 4; ++i)
    AddTone(b, {.start = 0.11 * i, .hz = NoteHz(arp[i]), .hold = 0.3, .release = 0.25, .attack = 0.003,
                .decay = 0.25, .gain = 0.8, .pan = Spread(i, 4, 0.5), .timbre = Timbre::Mallet});
  const double chord[] = {F5, A5, C6};
  for (int i = 0; i < 3; ++i)
    AddTone(b, {.start = 0.45, .hz = NoteHz(chord[i]), .hold = 0.7, .release = 0.5, .attack = 0.004,
                .decay = 0.45, .gain = 0.4, .pan = Spread(i, 3, 0.3), .timbre = Timbre::Bell});
  AddTone(b, {.start = 0.45, .hz = NoteHz(F3), .hold = 0.6, .release = 0.4, .attack = 0.005, .decay = 0.5,
              .gain = 0.5, .timbre = Timbre::Soft});
  // Runs after the notes because it echoes what the buffer already holds; a tone added later would
  // stay dry. The repeats come at 0.16 s left, 0.32 s right and 0.48 s left, at 0.3, 0.09 and
  // 0.027 of the left-right average.
  AddEcho(b, 0.16, 0.3, 0.3);
  return FinishClip(b, kLoudDb);
}

// The lid pops, a sparkle runs up, and a shimmering chord hangs in the water.
Pcm ChestOpen() {
  Buffer b = MakeBuffer(1.6, 2);
  // Falls an octave in 0.07 s. The hold is just 0.05 s, so the slide finishes during the release.
  AddTone(b, {.hz = 110, .hold = 0.05, .release = 0.1, .attack = 0.002, .decay = 0.05, .glideTo = 55,
              .glideTime = 0.07, .gain = 0.7});
  AddNoise(b, {.hold = 0.12, .release = 0.1, .attack = 0.04, .fromHz = 300, .toHz = 2800, .q = 1.4,
               .gain = 0.6, .seed = 61});
  const double sparkle[] = {F5, A5, C6, F6, A6};
  for (int i = 0; i < 5; ++i)
    AddTone(b, {.start = 0.08 + 0.055 * i, .hz = NoteHz(sparkle[i]), .hold = 0.25, .release = 0.25,
                .attack = 0.002, .decay = 0.22, .gain = 0.45, .pan = Spread(i, 5, 0.6), .timbre = Timbre::Bell});
  const double chord[] = {F5, A5, C6, F6};
  // No decay here, so the chord holds its level. AddTone takes the tremolo phase from buffer time
  // and the four notes share a start, so they pulse together, between full gain and 0.65 of it.
  for (int i = 0; i < 4; ++i)
    AddTone(b, {.start = 0.38, .hz = NoteHz(chord[i]), .hold = 0.55, .release = 0.45, .attack = 0.06,
                .tremoloHz = 7, .tremoloDepth = 0.35, .gain = 0.22, .pan = Spread(i, 4, 0.4)});
  const double twinkle[] = {C7, E7, C7};
  for (int i = 0; i < 3; ++i)
    AddTone(b, {.start = 0.5 + 0.2 * i, .hz = NoteHz(twinkle[i]), .hold = 0.1, .release = 0.12,
                .attack = 0.002, .decay = 0.12, .gain = 0.15, .pan = Spread(i, 3, 0.7), .timbre = Timbre::Bell});
  AddEcho(b, 0.14, 0.35, 0.3);
  return FinishClip(b, kLoudDb);
}

// The score shows up: a quick rising mallet run.
Pcm Scores() {
  Buffer b = MakeBuffer(0.75, 2);
  const double run[] = {C5, F5, A5, C6};
  for (int i = 0; i < 4; ++i) {
    // The top note gets twice the decay and a longer hold and release, so the run comes to rest on
    // it.
    const bool last = i == 3;
    AddTone(b, {.start = 0.07 * i, .hz = NoteHz(run[i]), .hold = last ? 0.35 : 0.12,
                .release = last ? 0.3 : 0.15, .attack = 0.003, .decay = last ? 0.3 : 0.15, .gain = 0.8,
                .pan = Spread(i, 4, 0.3), .timbre = Timbre::Mallet});
  }
  AddEcho(b, 0.12, 0.25, 0.2);
  return FinishClip(b, -16);
}

// "Da-da-da-daaa" on soft horns, landing on an F major chord with a sparkle on top.
Pcm Fanfare() {
  Buffer b = MakeBuffer(2.1, 2);
  for (int i = 0; i < 3; ++i) {
    // At 0.11 + 0.05 = 0.16 s a note runs 0.01 s into the next; the softer note an octave below
    // stops right as the next begins.
    AddTone(b, {.start = 0.15 * i, .hz = NoteHz(C5), .hold = 0.11, .release = 0.05, .attack = 0.012,
                .gain = 0.7, .pan = -0.1, .timbre = Timbre::Reed});
    AddTone(b, {.start = 0.15 * i, .hz = NoteHz(C4), .hold = 0.1, .release = 0.05, .attack = 0.01,
                .decay = 0.2, .gain = 0.4, .timbre = Timbre::Soft});
  }
  // The long note falls where a fourth short one would, at 3 * 0.15 = 0.45 s. AddTone lets its
  // vibrato swell in over the first 0.15 s.
  AddTone(b, {.start = 0.45, .hz = NoteHz(F5), .hold = 0.95, .release = 0.5, .attack = 0.02, .vibratoHz = 5.5,
              .vibratoCents = 14, .gain = 0.8, .pan = -0.1, .timbre = Timbre::Reed});
  // A4 to the left and C5 to the right fill in the chord between the melody's F5 and the bass F3.
  AddTone(b, {.start = 0.45, .hz = NoteHz(A4), .hold = 0.95, .release = 0.5, .attack = 0.03, .gain = 0.35,
              .pan = -0.35, .timbre = Timbre::Reed});
  AddTone(b, {.start = 0.45, .hz = NoteHz(C5), .hold = 0.95, .release = 0.5, .attack = 0.03, .gain = 0.3,
              .pan = 0.35, .timbre = Timbre::Reed});
  AddTone(b, {.start = 0.45, .hz = NoteHz(F3), .hold = 0.9, .release = 0.5, .attack = 0.01, .decay = 1,
              .gain = 0.6, .timbre = Timbre::Soft});
  const double sparkle[] = {F6, A6, C7};
  for (int i = 0; i < 3; ++i)
    AddTone(b, {.start = 0.5 + 0.08 * i, .hz = NoteHz(sparkle[i]), .hold = 0.2, .release = 0.2,
                .attack = 0.002, .decay = 0.2, .gain = 0.22, .pan = Spread(i, 3, 0.6), .timbre = Timbre::Bell});
  AddEcho(b, 0.18, 0.3, 0.22);
  return FinishClip(b, kLoudDb);
}

// "Wah, wah, wah, waaah", kindly: soft and sliding down a semitone at a time.
Pcm Defeat() {
  Buffer b = MakeBuffer(1.5, 2);
  const double steps[] = {G4, Fs4, F4, E4};
  for (int i = 0; i < 4; ++i) {
    // Only the last note gets vibrato: 0 cents switches it off in AddTone. 6.0 and 0.0 must be
    // doubles, since a non-constant int would be a narrowing error inside the braces.
    const bool last = i == 3;
    // Doubles the note 12 semitones down, at half the pitch, as a quieter sine.
    for (double octave : {0.0, -12.0})
      AddTone(b, {.start = 0.28 * i, .hz = NoteHz(steps[i] + octave), .hold = last ? 0.4 : 0.22,
                  .release = last ? 0.3 : 0.08, .attack = 0.015, .vibratoHz = last ? 6.0 : 0.0,
                  .vibratoCents = last ? 40.0 : 0.0, .gain = octave == 0 ? 0.8 : 0.35,
                  .timbre = octave == 0 ? Timbre::Soft : Timbre::Sine});
  }
  AddEcho(b, 0.15, 0.2, 0.15);
  return FinishClip(b, kLoudDb);
}

// A plain cadence, C major to F major: done.
Pcm Finish() {
  Buffer b = MakeBuffer(1.2, 2);
  // Each voice climbs five semitones, C5 to F5, E5 to A5 and G5 to C6, and keeps its pan.
  const double first[] = {C5, E5, G5}, second[] = {F5, A5, C6};
  for (int i = 0; i < 3; ++i) {
    AddTone(b, {.hz = NoteHz(first[i]), .hold = 0.2, .release = 0.15, .attack = 0.003, .decay = 0.2,
                .gain = 0.5, .pan = Spread(i, 3, 0.3), .timbre = Timbre::Mallet});
    // Enters at 0.24 s while the first chord sounds until 0.35 s, so the two chords overlap.
    AddTone(b, {.start = 0.24, .hz = NoteHz(second[i]), .hold = 0.55, .release = 0.4, .attack = 0.003,
                .decay = 0.45, .gain = 0.45, .pan = Spread(i, 3, 0.3), .timbre = Timbre::Bell});
  }
  AddTone(b, {.hz = NoteHz(C4), .hold = 0.2, .release = 0.1, .attack = 0.004, .decay = 0.3, .gain = 0.5,
              .timbre = Timbre::Soft});
  AddTone(b, {.start = 0.24, .hz = NoteHz(F3), .hold = 0.5, .release = 0.4, .attack = 0.004, .decay = 0.5,
              .gain = 0.55, .timbre = Timbre::Soft});
  AddEcho(b, 0.15, 0.3, 0.25);
  return FinishClip(b, kLoudDb);
}

// Back in the water: a rising shimmer, bells and a few bubbles.
Pcm Revive() {
  Buffer b = MakeBuffer(1.0, 2);
  // Two octaves up in 0.5 s; the pitch then stays at 1320 Hz for the rest of the note.
  AddTone(b, {.hz = 330, .hold = 0.55, .release = 0.35, .attack = 0.06, .glideTo = 1320, .glideTime = 0.5,
              .vibratoHz = 7, .vibratoCents = 25, .gain = 0.5});
  const double arp[] = {F5, A5, C6, F6};
  for (int i = 0; i < 4; ++i)
    AddTone(b, {.start = 0.12 + 0.1 * i, .hz = NoteHz(arp[i]), .hold = 0.15, .release = 0.2, .attack = 0.002,
                .decay = 0.18, .gain = 0.35, .pan = Spread(i, 4, 0.5), .timbre = Timbre::Bell});
  // A constant seed keeps the bubbles the same from call to call.
  Noise pick(71);
  for (int i = 0; i < 5; ++i)
    AddBubble(b, pick.Range(0.05f, 0.6f), pick.Range(600, 1300), pick.Range(0.04f, 0.07f), 0.2,
              pick.Range(-0.6f, 0.6f));
  AddEcho(b, 0.12, 0.3, 0.25);
  return FinishClip(b, kLoudDb);
}

}  // namespace eng::synth
