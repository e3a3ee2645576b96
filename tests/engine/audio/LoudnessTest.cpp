// The loudness meter against the standard's own reference: a 997 Hz sine in both channels
// reads its level in LUFS, and silence is gated out.
#include "engine/audio/Loudness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

eng::Pcm Sine(double dbfs, double seconds, double silentSeconds = 0) {
  eng::Pcm pcm;
  pcm.channels = 2;
  const size_t frames = size_t(seconds * pcm.sampleRate), quiet = size_t(silentSeconds * pcm.sampleRate);
  const double amplitude = std::pow(10.0, dbfs / 20) * 32767;
  for (size_t i = 0; i < frames + quiet; ++i) {
    const int16_t s = i < frames ? int16_t(std::lround(amplitude * std::sin(2 * M_PI * 997 * double(i) / pcm.sampleRate))) : 0;
    pcm.samples.push_back(s);
    pcm.samples.push_back(s);
  }
  return pcm;
}

TEST(Loudness, AReferenceSineReadsItsLevelAndSilenceIsGatedOut) {
  struct Case {
    double dbfs, seconds, silence, tolerance;
  } cases[] = {{-20, 5, 0, 0.1}, {-10, 3, 0, 0.1}, {-23, 4, 6, 0.3}};  // blocks over the edge count a little
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dbfs);
    eng::LoudnessFigures f = eng::MeasureLoudness(Sine(c.dbfs, c.seconds, c.silence));
    EXPECT_NEAR(f.integratedLufs, c.dbfs, c.tolerance);
    EXPECT_NEAR(f.peakDbfs, c.dbfs, 0.05);
    EXPECT_NEAR(f.seconds, c.seconds + c.silence, 1e-3);
  }
  EXPECT_EQ(eng::MeasureLoudness(Sine(-20, 0, 2)).integratedLufs, -200) << "silence has no loudness";
}

}  // namespace
