// The synth's buffers: windows onto a longer sound, and buffers big enough to come from
// system pages.
#include "engine/audio/SynthKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/audio/SynthInstruments.h"

namespace {

using namespace eng::synth;

// Notes and noise that start before, inside and across the windows' edges.
void Play(Buffer& b) {
  AddTone(b, {.start = 0.01, .hz = 220, .hold = 0.3, .release = 0.1, .vibratoHz = 5, .vibratoCents = 20,
              .gain = 0.5, .pan = -0.4, .timbre = Timbre::Bell});
  AddTone(b, {.start = 0.37, .hz = 660, .hold = 0.05, .release = 0.02, .glideTo = 330, .pan = 0.7});
  AddNoise(b, {.start = 0.2, .hold = 0.25, .release = 0.1, .fromHz = 800, .toHz = 3000, .gain = 0.3, .seed = 5});
  AddBubble(b, 0.45, 700, 0.05, 0.2, 0.1);
}

TEST(SynthKit, AWindowHoldsExactlyItsStretchOfTheWholeSound) {
  Buffer whole = MakeBuffer(0.6, 2);
  Play(whole);
  for (double seconds : {0.013, 0.1, 0.25}) {
    const size_t size = ToFrames(seconds);
    for (size_t first = 0; first < whole.frames(); first += size) {
      Buffer window = MakeBuffer(seconds, 2);
      window.first = first;
      Play(window);
      for (size_t f = 0; f < size && first + f < whole.frames(); ++f)
        for (size_t c = 0; c < 2; ++c)
          ASSERT_EQ(window.data[f * 2 + c], whole.data[(first + f) * 2 + c])
              << "frame " << first + f << ", windows of " << seconds << " s";
    }
  }
}

// On a loop, what rings past the end comes back in at the start, as often as it wraps:
// each sound on its own, so the sums fold in the same order.
TEST(SynthKit, ALoopFoldsWhatRingsPastItsEndBackOntoItsStart) {
  const std::function<void(Buffer&)> sounds[] = {
      [](Buffer& b) { AddTone(b, {.start = 0.08, .hz = 330, .hold = 0.03, .release = 0.02, .pan = 0.3}); },
      // Longer than two loops, with vibrato and decay running on across every seam.
      [](Buffer& b) {
        AddTone(b, {.start = 0.05, .hz = 180, .hold = 0.2, .release = 0.05, .decay = 0.3, .vibratoHz = 6,
                    .vibratoCents = 25, .pan = -0.5, .timbre = Timbre::Reed});
      },
      [](Buffer& b) { AddNoise(b, {.start = 0.09, .hold = 0.02, .release = 0.03, .fromHz = 500, .toHz = 4000, .seed = 3}); },
  };
  for (int channels : {1, 2}) {
    for (const auto& play : sounds) {
      Buffer loop = MakeBuffer(0.1, channels, true);
      play(loop);
      Buffer whole = MakeBuffer(0.4, channels);
      play(whole);
      for (size_t i = 0; i < loop.data.size(); ++i) {
        float folded = 0;
        for (size_t at = i; at < whole.data.size(); at += loop.data.size()) folded += whole.data[at];
        ASSERT_EQ(loop.data[i], folded) << "sample " << i << ", " << channels << " channels";
      }
    }
  }
}

// The echo a window at a time, in windows shorter and longer than its delay, is the
// whole buffer's echo: the delay line carries across the windows' edges.
TEST(SynthKit, AnEchoRunAWindowAtATimeIsTheWholeBuffersEcho) {
  for (int channels : {1, 2}) {
    Buffer whole = MakeBuffer(0.6, channels);
    Play(whole);
    const Buffer dry = whole;
    AddEcho(whole, 0.07, 0.4, 0.3);
    for (double seconds : {0.013, 0.1, 0.25}) {
      EchoLine line(0.07, 0.4, 0.3, channels, dry.frames());
      const size_t size = ToFrames(seconds) * size_t(channels);
      for (size_t first = 0; first < dry.data.size(); first += size) {
        Buffer window;
        window.channels = channels;
        window.data.assign(dry.data.begin() + std::ptrdiff_t(first),
                           dry.data.begin() + std::ptrdiff_t(std::min(first + size, dry.data.size())));
        line.Run(window);
        for (size_t i = 0; i < window.data.size(); ++i)
          ASSERT_EQ(window.data[i], whole.data[first + i])
              << "sample " << first + i << ", " << channels << " channels, windows of " << seconds << " s";
      }
    }
  }
}

TEST(SynthKit, BigBuffersWorkAndCopyLikeSmallOnes) {
  // 2 MB, above the size that comes from system pages, next to a small one.
  for (double seconds : {0.01, 6.0}) {
    Buffer b = MakeBuffer(seconds, 2);
    ASSERT_EQ(b.frames(), ToFrames(seconds));
    for (size_t i = 0; i < b.data.size(); i += 997) b.data[i] = float(i);
    Buffer copy = b;
    b.data.resize(b.data.size() / 2);
    b.data.shrink_to_fit();
    for (size_t i = 0; i < b.data.size(); i += 997) EXPECT_EQ(b.data[i], copy.data[i]);
    EXPECT_EQ(copy.frames(), ToFrames(seconds));
  }
}

}  // namespace
