// The music: a calm piece in F major at 90 bpm, six sections of eight bars (128 s), so a
// player hears no repeat for over two minutes: the theme, a livelier variation, a bridge
// in D minor, the theme over a low echo of itself, a quiet breakdown, the bridge up high.
// Notes that ring past the end wrap to the start, so the loop point is seamless.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/SynthInstruments.h"
#include "engine/audio/SynthRecipes.h"

namespace eng::synth {
namespace {

constexpr double kBeat = 60.0 / 90;  // exactly 29400 samples
constexpr int kBars = 8;             // per section
constexpr double kSectionSeconds = kBars * 4 * kBeat;

struct Chord {
  double bass;       // root, octave 2 or 3
  double pad[3];     // voiced close around middle C
  double arp[4];     // chord tones an octave up
};

constexpr Chord kF{41, {57, 60, 65}, {65, 69, 72, 77}}, kAm{45, {57, 60, 64}, {64, 69, 72, 76}},
    kBb{46, {58, 62, 65}, {65, 70, 74, 77}}, kC{48, {55, 60, 64}, {64, 67, 72, 76}},
    kDm{50, {57, 62, 65}, {65, 69, 74, 77}}, kGm{43, {58, 62, 67}, {67, 70, 74, 79}},
    kDmLow{38, {57, 62, 65}, {62, 65, 69, 74}};

// F | Am | Bb | C | F | Dm | Gm | C, and the bridge: Dm | Bb | F | C | Gm | Dm | Bb | C
constexpr Chord kVerse[kBars] = {kF, kAm, kBb, kC, kF, kDm, kGm, kC};
constexpr Chord kBridge[kBars] = {kDmLow, kBb, kF, kC, kGm, kDmLow, kBb, kC};

struct Note {
  double beat, beats, midi;
};

// Beat in the section, length in beats, MIDI note.
const std::vector<Note> kTheme = {
    {0, 1, 81},    {1, 1, 84},     {2, 1.5, 81},  {3.5, 0.5, 79},   // F
    {4, 1.5, 76},  {5.5, 0.5, 77}, {6, 2, 81},                      // Am
    {8, 1, 77},    {9, 1, 82},     {10, 1.5, 86}, {11.5, 0.5, 84},  // Bb
    {12, 3, 79},   {15, 1, 72},                                     // C
    {16, 1, 81},   {17, 1, 84},    {18, 1, 86},   {19, 1, 84},      // F
    {20, 1.5, 81}, {21.5, 0.5, 77}, {22, 2, 74},                    // Dm
    {24, 1, 79},   {25, 1, 82},    {26, 1, 81},   {27, 1, 79},      // Gm
    {28, 3, 76},   {31, 1, 79},                                     // C, and on
};
const std::vector<Note> kThemeMoving = {
    {0, 0.5, 81},  {0.5, 0.5, 84}, {1, 1, 86},    {2, 1, 84},    {3, 1, 81},   // F
    {4, 1, 79},    {5, 1, 76},     {6, 1.5, 81},  {7.5, 0.5, 79},              // Am
    {8, 0.5, 77},  {8.5, 0.5, 79}, {9, 1, 82},    {10, 1, 86},   {11, 1, 84},  // Bb
    {12, 2, 79},   {14, 1, 76},    {15, 1, 77},                                // C
    {16, 1, 81},   {17, 0.5, 84},  {17.5, 0.5, 86}, {18, 1, 89}, {19, 1, 86},  // F
    {20, 1, 84},   {21, 1, 81},    {22, 2, 77},                                // Dm
    {24, 1, 82},   {25, 1, 81},    {26, 1, 79},   {27, 1, 77},                 // Gm
    {28, 2, 76},   {30, 1, 79},    {31, 1, 72},                                // C
};
const std::vector<Note> kBridgeTune = {
    {0, 2, 74},  {2, 1, 77},  {3, 1, 76},   // Dm
    {4, 3, 74},  {7, 1, 72},                // Bb
    {8, 2, 69},  {10, 1, 72}, {11, 1, 74},  // F
    {12, 3, 76}, {15, 1, 79},               // C
    {16, 2, 79}, {18, 1, 82}, {19, 1, 81},  // Gm
    {20, 3, 77}, {23, 1, 74},               // Dm
    {24, 1, 77}, {25, 1, 79}, {26, 1, 81}, {27, 1, 82},  // Bb
    {28, 3, 84}, {31, 1, 79},               // C
};
const std::vector<Note> kFragments = {
    {0, 2, 81}, {4, 2, 76}, {8, 2, 77}, {12, 3, 79}, {16, 2, 81}, {20, 2, 74}, {24, 2, 79}, {28, 3, 76},
};

struct Section {
  const Chord* chords;
  const std::vector<Note>* tune;
  double transpose = 0;      // of the tune
  double lowEcho = 0;        // gain of the tune an octave down; 0: none
  int arp = 1;               // 0 none, 1 up and down, 2 falling
  int pulse = 1;             // 0 none, 1 kick and hats, 2 with extra hats
  int bass = 1;              // 0 long notes, 1 bounce, 2 syncopated
  double tuneGain = 0.3;
};

const Section kSections[] = {
    {kVerse, &kTheme},
    {kVerse, &kThemeMoving, 0, 0, 2, 2, 1},
    {kBridge, &kBridgeTune, 0, 0, 1, 1, 2},
    {kVerse, &kTheme, 0, 0.14, 2, 2, 2},
    {kVerse, &kFragments, 0, 0, 0, 0, 0, 0.26},
    {kBridge, &kBridgeTune, 12, 0, 2, 2, 1, 0.22},
};
constexpr int kSectionCount = int(sizeof kSections / sizeof kSections[0]);
constexpr double kLoopSeconds = kSectionCount * kSectionSeconds;

// The pad swells eight times a section, so the swell meets itself at the seam.
constexpr double kSwellHz = 8 / kSectionSeconds;

// Each chord note twice, a little flat on the left and sharp on the right: a slow shimmer.
void AddPad(Buffer& pad, const Section& s, double at) {
  for (int bar = 0; bar < kBars; ++bar)
    for (double note : s.chords[bar].pad)
      for (int side = 0; side < 2; ++side)
        AddTone(pad, {.start = at + bar * 4 * kBeat, .hz = NoteHz(note + (side ? 0.06 : -0.06)),
                      .hold = 4 * kBeat + 0.2, .release = 0.9, .attack = 0.5, .gain = 0.07,
                      .pan = side ? 0.5 : -0.5});
}

void AddBass(Buffer& b, const Section& s, double at) {
  // Root, octave, fifth, octave: a gentle bounce; or held roots; or a push before the bar.
  const std::vector<Note> patterns[] = {
      {{0, 3.5, 0}},
      {{0, 1.5, 0}, {1.5, 0.5, 12}, {2, 1.5, 7}, {3.5, 0.5, 12}},
      {{0, 0.75, 0}, {0.75, 0.75, 0}, {1.5, 1, 7}, {2.5, 0.5, 12}, {3, 1, 7}},
  };
  for (int bar = 0; bar < kBars; ++bar)
    for (const Note& n : patterns[s.bass])
      AddTone(b, {.start = at + (bar * 4 + n.beat) * kBeat, .hz = NoteHz(s.chords[bar].bass + n.midi),
                  .hold = n.beats * kBeat * 0.85, .release = 0.08, .attack = 0.008, .decay = 0.5,
                  .gain = n.midi == 12 ? 0.32 : 0.5, .timbre = Timbre::Soft});
}

void AddPulse(Buffer& b, const Section& s, double at, int section) {
  if (s.pulse == 0) return;
  for (int beat = 0; beat < kBars * 4; ++beat) {
    if (beat % 2 == 0)
      AddTone(b, {.start = at + beat * kBeat, .hz = 85, .hold = 0.06, .release = 0.12, .attack = 0.003,
                  .decay = 0.08, .glideTo = 45, .glideTime = 0.07, .gain = 0.3});
    const uint32_t seed = uint32_t(100 + section * 64 + beat);
    AddNoise(b, {.start = at + (beat + 0.5) * kBeat, .hold = 0.015, .release = 0.04, .attack = 0.003,
                 .fromHz = 7000, .toHz = 6000, .q = 1, .gain = 0.05, .pan = 0.3, .seed = seed});
    if (s.pulse == 2)
      AddNoise(b, {.start = at + (beat + 0.75) * kBeat, .hold = 0.01, .release = 0.03, .attack = 0.002,
                   .fromHz = 9000, .toHz = 8000, .q = 1, .gain = 0.03, .pan = -0.3, .seed = seed + 7});
  }
}

void AddArp(Buffer& b, const Section& s, double at) {
  if (s.arp == 0) return;
  const int upDown[] = {0, 1, 2, 3, 1, 2, 3, 2}, falling[] = {3, 2, 1, 0, 3, 2, 1, 2};
  const int* order = s.arp == 2 ? falling : upDown;
  for (int bar = 0; bar < kBars; ++bar)
    for (int i = 0; i < 8; ++i)
      AddTone(b, {.start = at + (bar * 4 + i * 0.5) * kBeat, .hz = NoteHz(s.chords[bar].arp[order[i]]), .hold = 0.25,
                  .release = 0.3, .attack = 0.003, .decay = 0.22, .gain = i % 2 ? 0.16 : 0.2,
                  .pan = i % 2 ? 0.4 : -0.4, .timbre = Timbre::Mallet});
}

void AddTune(Buffer& b, const Section& s, double at) {
  for (const Note& n : *s.tune) {
    AddTone(b, {.start = at + n.beat * kBeat, .hz = NoteHz(n.midi + s.transpose), .hold = n.beats * kBeat * 0.92,
                .release = 0.2, .attack = 0.04, .decay = 2, .vibratoHz = 5, .vibratoCents = 10, .gain = s.tuneGain,
                .pan = 0.15, .timbre = Timbre::Soft});
    if (s.lowEcho > 0)
      AddTone(b, {.start = at + n.beat * kBeat, .hz = NoteHz(n.midi - 12), .hold = n.beats * kBeat * 0.8,
                  .release = 0.3, .attack = 0.005, .decay = 0.6, .gain = s.lowEcho, .pan = -0.3,
                  .timbre = Timbre::Mallet});
  }
}

// One section with everything that rings on past its end (the echo dies away within the
// tail): sections are made apart and laid into the loop afterwards.
constexpr double kTailSeconds = 5;
constexpr double kEchoSeconds = 1.5 * kBeat;  // the tunes' echo, three eighths behind
constexpr double kWindowSeconds = 8 * kBeat;  // two bars: the pieces a section is made in

// The pad, bass and pulse of one window of a section (part.first: where in the section).
void AddBed(Buffer& part, const Section& s, int index) {
  const double start = index * kSectionSeconds;
  // The pad first, into the empty window, so it can swell where it lies.
  AddPad(part, s, 0);
  for (size_t i = 0; i < part.frames(); ++i) {
    const double t = start + double(part.first + i) / kRate;
    const float swell = 1 - 0.3f * (0.5f + 0.5f * Sine(float(kSwellHz * t)));
    part.data[i * 2] *= swell;
    part.data[i * 2 + 1] *= swell;
  }
  AddBass(part, s, 0);
  AddPulse(part, s, 0, index);
}

Buffer RenderSection(int index) {
  const Section& s = kSections[index];
  Buffer mix = MakeBuffer(kSectionSeconds + kTailSeconds, 2);
  AddArp(mix, s, 0);
  AddTune(mix, s, 0);
  AddEcho(mix, kEchoSeconds, 0.3, 0.3);
  // The rest is made two bars at a time and added onto the tunes (a sum of two, the same
  // either way round), so no second buffer as long as the section is needed.
  const size_t window = ToFrames(kWindowSeconds);
  for (size_t first = 0; first < mix.frames(); first += window) {
    Buffer part = MakeBuffer(kWindowSeconds, 2);
    part.first = first;
    AddBed(part, s, index);
    const size_t n = std::min(part.frames(), mix.frames() - first) * 2;
    for (size_t i = 0; i < n; ++i) mix.data[first * 2 + i] += part.data[i];
  }
  return mix;
}

// A section made a window at a time, in order, its tail last: the same sums as
// RenderSection, the tunes' echo carried from window to window.
class SectionMaker {
 public:
  explicit SectionMaker(int index)
      : index_(index),
        frames_(ToFrames(kSectionSeconds + kTailSeconds)),
        window_(ToFrames(kWindowSeconds)),
        echo_(kEchoSeconds, 0.3, 0.3, 2, frames_) {}

  // The next window (the tail's cut at the section's end). `tunesOnly`: no bed, for a
  // window only passed over on the way to a later one.
  Buffer Next(bool tunesOnly = false) {
    const Section& s = kSections[index_];
    Buffer mix;
    mix.channels = 2;
    mix.first = made_;
    mix.data.assign(std::min(window_, frames_ - made_) * 2, 0.0f);
    AddArp(mix, s, 0);
    AddTune(mix, s, 0);
    echo_.Run(mix);
    made_ += mix.frames();
    if (tunesOnly) return mix;
    Buffer part = MakeBuffer(kWindowSeconds, 2);
    part.first = mix.first;
    AddBed(part, s, index_);
    for (size_t i = 0; i < mix.data.size(); ++i) mix.data[i] += part.data[i];
    return mix;
  }

 private:
  int index_;
  size_t frames_, window_, made_ = 0;
  EchoLine echo_;
};

// The loop is held in the sections' own buffers: each section's stretch of it is the head
// of its buffer, and the tail that rings past is added onto the next section's head (a
// sum of two, so the order does not matter). Each stretch goes once it is converted.
class Loop {
 public:
  Loop() : stretch_(ToFrames(kSectionSeconds)), sections_(size_t(kSectionCount)) {}

  size_t frames() const { return stretch_ * sections_.size(); }

  // In order; the last one's tail wraps to the top.
  void Lay(size_t index, Buffer part) {
    sections_[index] = std::move(part);
    if (index > 0) MoveTail(sections_[index - 1], sections_[index]);
    if (index + 1 == sections_.size()) MoveTail(sections_[index], sections_[0]);
  }

  // Adds a stereo buffer from a frame on, wrapping past the end.
  void Add(const Buffer& part, size_t at) {
    for (size_t f = 0; f < part.frames(); ++f) {
      float* to = &sections_[(at + f) % frames() / stretch_].data[(at + f) % stretch_ * 2];
      to[0] += part.data[f * 2];
      to[1] += part.data[f * 2 + 1];
    }
  }

  float Peak() const {
    float peak = 0;
    for (const Buffer& b : sections_)
      for (size_t i = 0; i < stretch_ * 2; ++i) peak = std::max(peak, std::abs(b.data[i]));
    return peak;
  }

  Pcm TakePcm(float gain) {
    Pcm pcm;
    pcm.sampleRate = kRate;
    pcm.channels = 2;
    pcm.samples.reserve(frames() * 2);
    for (Buffer& b : sections_) {
      AppendPcm(b, gain, pcm.samples);
      b = Buffer();
    }
    return pcm;
  }

 private:
  void MoveTail(Buffer& from, Buffer& to) const {
    for (size_t i = stretch_ * 2; i < from.data.size(); ++i) to.data[i - stretch_ * 2] += from.data[i];
    from.data.resize(stretch_ * 2);
    from.data.shrink_to_fit();
  }

  size_t stretch_;
  std::vector<Buffer> sections_;
};

struct BubbleAt {
  double start, hz, length, gain, pan;

  Buffer Make() const {
    Buffer bubble = MakeBuffer(length + 0.01, 2);
    AddBubble(bubble, 0, hz, length, gain, pan);
    return bubble;
  }
};

// Picked once, in one order: the whole loop and the stream add them alike.
std::vector<BubbleAt> Bubbles() {
  std::vector<BubbleAt> out;
  auto add = [&out](double start, double hz, double length, double gain, double pan) {
    out.push_back({start, hz, length, gain, pan});
  };
  Noise pick(81);
  for (int i = 0; i < 14 * kSectionCount; ++i)
    add(pick.Range(0, float(kLoopSeconds)), pick.Range(500, 1300), pick.Range(0.04f, 0.08f), 0.1,
        pick.Range(-0.7f, 0.7f));
  return out;
}

void AddBubbles(Loop& loop) {
  // Each bubble is made on its own and added where it starts: the same sums as adding
  // it into the loop directly.
  for (const BubbleAt& b : Bubbles()) loop.Add(b.Make(), ToFrames(b.start));
}

}  // namespace

Pcm Theme() {
  // Two sections are made at a time, and laid into the loop in order as they are done.
  constexpr int kAtOnce = 2;
  std::vector<std::future<Buffer>> parts(static_cast<size_t>(kSectionCount));
  auto begin = [&parts](int i) {
    if (i < kSectionCount) parts[size_t(i)] = std::async(std::launch::async, [i] { return RenderSection(i); });
  };
  for (int i = 0; i < kAtOnce; ++i) begin(i);
  Loop loop;
  for (int i = 0; i < kSectionCount; ++i) {
    loop.Lay(size_t(i), parts[size_t(i)].get());
    begin(i + kAtOnce);
  }
  AddBubbles(loop);
  // No fades and no offset filter here: either would put a seam at the loop point.
  const float peak = loop.Peak();
  return loop.TakePcm(peak > 0 ? float(DbToGain(kPeakCeilingDb) / peak) : 1.0f);
}

namespace {

// The gain Theme() finds from the whole loop's peak, which a stream cannot know before
// it has made it all. SoundSynthTest renders both ways and fails, naming the value, when
// the music changes and this does not.
constexpr float kThemeGain = 0x1.006d4ep-1f;

constexpr size_t kWindowsInSection = size_t(kBars / 2);
constexpr size_t kWindows = kWindowsInSection * size_t(kSectionCount);

// A window of the loop in 16-bit.
struct Piece {
  size_t index = kWindows;
  std::vector<int16_t> samples;
};

using BubbleList = std::shared_ptr<const std::vector<BubbleAt>>;

// The loop a window at a time, in order, as Theme() lays it: the section, the one
// before's tail onto its head, then the bubbles over it in the order they were picked.
// Holds one section's echo and nothing else between windows.
class LoopMaker {
 public:
  // Ready to make window `index`: the windows before it in its section are passed over,
  // and for a section's first, the section before up to its tail.
  LoopMaker(size_t index, BubbleList bubbles) : next_(index), bubbles_(std::move(bubbles)) {
    const size_t section = index / kWindowsInSection, in = index % kWindowsInSection;
    const size_t from = in == 0 ? (section + size_t(kSectionCount) - 1) % size_t(kSectionCount) : section;
    section_ = std::make_unique<SectionMaker>(int(from));
    for (size_t i = 0; i < (in == 0 ? kWindowsInSection : in); ++i) section_->Next(true);
  }

  size_t next() const { return next_; }

  Piece Make() {
    const size_t window = ToFrames(kWindowSeconds), total = window * kWindows;
    Buffer before;
    if (next_ % kWindowsInSection == 0) {
      before = section_->Next();  // the tail of the section before
      section_ = std::make_unique<SectionMaker>(int(next_ / kWindowsInSection));
    }
    Buffer part = section_->Next();
    for (size_t i = 0; i < before.data.size(); ++i) part.data[i] += before.data[i];
    const size_t from = next_ * window, to = from + window;
    for (const BubbleAt& b : *bubbles_) {
      const size_t at = ToFrames(b.start);
      const size_t length = ToFrames(b.length + 0.01);
      const bool hits = (at < to && at + length > from) || (at + length > from + total);
      if (!hits) continue;
      const Buffer bubble = b.Make();
      for (size_t f = 0; f < bubble.frames(); ++f) {
        const size_t frame = (at + f) % total;
        if (frame < from || frame >= to) continue;
        float* into = &part.data[(frame - from) * 2];
        into[0] += bubble.data[f * 2];
        into[1] += bubble.data[f * 2 + 1];
      }
    }
    Piece out;
    out.index = next_;
    AppendPcm(part, kThemeGain, out.samples);
    next_ = (next_ + 1) % kWindows;
    return out;
  }

 private:
  size_t next_;
  BubbleList bubbles_;
  std::unique_ptr<SectionMaker> section_;  // of next_, or the one before when only its tail is left
};

class ThemeLoopStream : public TrackStream {
 public:
  ThemeLoopStream() : bubbles_(std::make_shared<std::vector<BubbleAt>>(Bubbles())) {
    first_ = std::async(std::launch::async, [this] { return MakeAt(0); });
  }
  ~ThemeLoopStream() override {
    if (first_.valid()) first_.wait();
    if (next_.valid()) next_.wait();
  }

  int sampleRate() const override { return kRate; }
  int channels() const override { return 2; }
  size_t frames() const override { return window_ * kWindows; }

  bool Ready() override {
    std::lock_guard lock(mutex_);
    return !first_.valid() || first_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  }

  void Read(size_t frame, size_t count, int16_t* out) override {
    std::lock_guard lock(mutex_);
    while (count > 0) {
      const size_t index = frame / window_, in = frame % window_;
      const Piece& s = Get(index);
      const size_t n = std::min(count, window_ - in);
      std::copy_n(s.samples.data() + in * 2, n * 2, out);
      // Past halfway, the next window is begun: it has half a window's time to be made.
      if (in + n > window_ / 2) Ahead(index);
      frame += n;
      count -= n;
      out += n * 2;
    }
  }

 private:
  // On this thread or, made ahead, on a worker: never both at once (a worker's future is
  // waited for before the maker is touched again).
  Piece MakeAt(size_t index) {
    if (!maker_ || maker_->next() != index) maker_ = std::make_unique<LoopMaker>(index, bubbles_);
    return maker_->Make();
  }

  const Piece& Get(size_t index) {
    if (first_.valid()) top_ = first_.get();
    if (index == 0) return top_;
    if (current_.index == index) return current_;
    if (next_.valid() && nextIndex_ == index) {
      current_ = next_.get();
      return current_;
    }
    // Not made ahead (a seek): made here.
    if (next_.valid()) next_.wait();
    next_ = {};
    nextIndex_ = kWindows;
    current_ = MakeAt(index);
    return current_;
  }

  void Ahead(size_t index) {
    const size_t following = index + 1;
    if (following >= kWindows || nextIndex_ == following) return;
    if (next_.valid()) next_.wait();
    nextIndex_ = following;
    next_ = std::async(std::launch::async, [this, following] { return MakeAt(following); });
  }

  const size_t window_ = ToFrames(kWindowSeconds);
  BubbleList bubbles_;
  std::unique_ptr<LoopMaker> maker_;
  std::mutex mutex_;
  std::future<Piece> first_;
  Piece top_;      // kept: the loop comes back to it
  Piece current_;  // the window being read, when not the top
  std::future<Piece> next_;
  size_t nextIndex_ = kWindows;
};

}  // namespace

std::unique_ptr<TrackStream> ThemeStream() { return std::make_unique<ThemeLoopStream>(); }

}  // namespace eng::synth
