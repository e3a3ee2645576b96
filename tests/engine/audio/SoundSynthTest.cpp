#include "engine/audio/SoundSynth.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <set>

namespace {

const eng::Pcm& Theme() {
  static const eng::Pcm theme = *eng::SynthesizeTrack("theme");
  return theme;
}

bool Known(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(SoundSynth, EveryClipAndTrackOfTheBankIsBuiltIn) {
  std::ifstream in(std::string(BRINEWICK_SOURCE_DIR) + "/assets/sounds/bank.json");
  ASSERT_TRUE(in);
  const nlohmann::json bank = nlohmann::json::parse(in);
  int clips = 0;
  for (const auto& node : bank.at("nodes"))
    for (const auto& clip : node.at("clips")) {
      EXPECT_TRUE(Known(eng::SynthClipNames(), clip.get<std::string>())) << clip;
      ++clips;
    }
  for (const auto& group : bank.at("music"))
    for (const auto& track : group.at("tracks"))
      EXPECT_TRUE(Known(eng::SynthTrackNames(), track.get<std::string>())) << track;
  EXPECT_GT(clips, 20);
}

// Sounds the player hears a lot (steps, clicks, ticks, coins) or that sit under others
// are quieter on purpose; the rest share one loudness.
const std::set<std::string> kQuietClips = {"footstep", "swish", "click", "tick", "coin", "popup", "scores"};

TEST(SoundSynth, ClipsAreShortClickFreeAndBalanced) {
  for (const std::string& name : eng::SynthClipNames()) {
    SCOPED_TRACE(name);
    const std::optional<eng::Pcm> pcm = eng::SynthesizeClip(name);
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->sampleRate, 44100);
    EXPECT_TRUE(pcm->channels == 1 || pcm->channels == 2);
    EXPECT_GE(pcm->seconds(), 0.03);
    EXPECT_LE(pcm->seconds(), 2.5);

    const eng::PcmLevels l = eng::MeasureLevels(*pcm);
    EXPECT_LE(eng::ToDb(l.peak), -5.9) << "over the ceiling, or clipped";
    EXPECT_GE(eng::ToDb(l.peak), -16.0) << "too quiet to matter";
    // Starts and ends on silence, reached by a ramp rather than a step.
    EXPECT_LE(l.edge, 0.002);
    EXPECT_LE(l.headPeak, 0.7 * l.peak);
    EXPECT_LE(l.tailPeak, 0.1 * l.peak);

    const double loudness = eng::ToDb(l.loudestWindowRms);
    if (kQuietClips.count(name)) {
      EXPECT_LE(loudness, -15.5);
      EXPECT_GE(loudness, -28.5);
    } else {
      EXPECT_NEAR(loudness, -15, 1.8);
    }
  }
}

TEST(SoundSynth, SameNameGivesTheSameSamples) {
  EXPECT_EQ(eng::SynthesizeClip("splash")->samples, eng::SynthesizeClip("splash")->samples);
  EXPECT_EQ(eng::SynthesizeClip("roar_1")->samples, eng::SynthesizeClip("roar_1")->samples);
  EXPECT_NE(eng::SynthesizeClip("roar_1")->samples, eng::SynthesizeClip("roar_2")->samples);
  EXPECT_FALSE(eng::SynthesizeClip("no_such_clip"));
  EXPECT_FALSE(eng::SynthesizeClip(""));
  EXPECT_FALSE(eng::SynthesizeTrack("coin"));
}

// Magnitude of one frequency in a mono clip (Goertzel).
double Magnitude(const eng::Pcm& pcm, double hz) {
  const double w = 2 * std::numbers::pi * hz / pcm.sampleRate, c = 2 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (int16_t x : pcm.samples) {
    const double s = x + c * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  return std::sqrt(s1 * s1 + s2 * s2 - c * s1 * s2);
}

TEST(SoundSynth, CoinHasNothingThatWouldAliasAtItsTopPitch) {
  // The counter plays the coin up to 2.8 times higher; resampling folds back whatever
  // lies above 22050 / 2.8 Hz.
  const eng::Pcm coin = *eng::SynthesizeClip("coin");
  ASSERT_EQ(coin.channels, 1);
  double below = 0, above = 0;
  for (double hz = 200; hz < 22000; hz += 50)
    (hz < 22050 / 2.8 ? below : above) = std::max(hz < 22050 / 2.8 ? below : above, Magnitude(coin, hz));
  EXPECT_LT(eng::ToDb(above / below), -40);
}

TEST(SoundSynth, ThemeLoopsWithoutASeam) {
  const eng::Pcm& theme = Theme();
  ASSERT_EQ(theme.channels, 2);
  EXPECT_GE(theme.seconds(), 120) << "no repeat within two minutes";
  EXPECT_LE(theme.seconds(), 180);
  const eng::PcmLevels l = eng::MeasureLevels(theme);
  EXPECT_LE(eng::ToDb(l.peak), -5.9);
  EXPECT_GE(eng::ToDb(l.peak), -7);

  // Across the loop point the wave bends no more than it does just before and after:
  // the first sample is where the last two point to.
  const size_t frames = theme.frames();
  for (int c = 0; c < 2; ++c) {
    auto at = [&](size_t f) { return double(theme.samples[(f % frames) * 2 + size_t(c)]); };
    auto bend = [&](size_t f) { return std::abs(at(f + 2) - 2 * at(f + 1) + at(f)); };
    double nearby = 0;
    for (size_t i = 0; i < 8; ++i) nearby = std::max({nearby, bend(i), bend(frames - 10 + i)});
    EXPECT_LE(bend(frames - 2), 4 * nearby + 16) << "channel " << c;
    EXPECT_LE(bend(frames - 1), 4 * nearby + 16) << "channel " << c;
  }

  // No dead spots: every second of the loop carries sound.
  for (size_t start = 0; start + 44100 <= frames; start += 44100) {
    double sum = 0;
    for (size_t i = start * 2; i < (start + 44100) * 2; ++i) sum += double(theme.samples[i]) * theme.samples[i];
    EXPECT_GT(eng::ToDb(std::sqrt(sum / 88200) / 32768), -30) << "second " << start / 44100;
  }
}

// Each eight bars (21.3 s) differ from every other: the loop is sections, not one
// phrase repeated.
TEST(SoundSynth, TheThemesSectionsAreAllDifferent) {
  const eng::Pcm& theme = Theme();
  const size_t section = size_t(8 * 4 * (60.0 / 90) * 44100);
  const size_t count = theme.frames() / section;
  ASSERT_GE(count, 5u);
  for (size_t a = 0; a < count; ++a)
    for (size_t b = a + 1; b < count; ++b) {
      double diff = 0, energy = 0;
      for (size_t i = 0; i < section * 2; i += 7) {
        const double x = theme.samples[a * section * 2 + i], y = theme.samples[b * section * 2 + i];
        diff += (x - y) * (x - y);
        energy += x * x;
      }
      EXPECT_GT(diff, 0.3 * energy) << "sections " << a << " and " << b;
    }
}

// The stream the game plays is the whole render, sample for sample: read in odd pieces,
// across every stretch, round the loop point and after a seek back into the middle.
TEST(SoundSynth, TheThemeStreamedIsTheThemeRenderedWhole) {
  const eng::Pcm& theme = Theme();
  std::unique_ptr<eng::TrackStream> stream = eng::StreamTrack("theme");
  ASSERT_TRUE(stream);
  EXPECT_FALSE(eng::StreamTrack("coin"));
  ASSERT_EQ(stream->channels(), theme.channels);
  ASSERT_EQ(stream->sampleRate(), theme.sampleRate);
  ASSERT_EQ(stream->frames(), theme.frames());
  const size_t frames = theme.frames();
  std::vector<int16_t> got(frames * 2);
  for (size_t at = 0, piece = 1; at < frames; piece = piece * 7 % 40961 + 1) {
    const size_t n = std::min(piece, frames - at);
    stream->Read(at, n, got.data() + at * 2);
    at += n;
  }
  size_t differing = 0, firstDiffering = frames;
  for (size_t i = 0; i < got.size(); ++i)
    if (got[i] != theme.samples[i]) {
      ++differing;
      firstDiffering = std::min(firstDiffering, i / 2);
    }
  EXPECT_EQ(differing, 0u) << "first at frame " << firstDiffering
                           << ": kThemeGain in SynthTheme.cpp must be the gain Theme() finds";

  std::vector<int16_t> again(4096 * 2);
  for (size_t at : {size_t(0), frames / 2 + 12345, size_t(3), frames - 4096}) {
    stream->Read(at, 4096, again.data());
    EXPECT_TRUE(std::equal(again.begin(), again.end(), theme.samples.begin() + std::ptrdiff_t(at * 2))) << at;
  }
  EXPECT_TRUE(stream->Ready());
}

}  // namespace
