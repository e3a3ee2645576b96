/*
 * Checks the byte layout of an encoded WAV and the levels measured from a synthetic signal. The
 * header test reads fields back at fixed offsets with little-endian helpers, so the result doesn't
 * depend on the machine's byte order. The level test compares against values worked out by hand.
 */
#include "engine/audio/Pcm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

TEST(Pcm, WavHeaderDescribesTheSamples) {
  eng::Pcm pcm;
  pcm.channels = 2;
  // Six values over two channels make three frames; at two bytes each the data part is 12 bytes.
  pcm.samples = {1, -1, 32767, -32767, 0, 256};
  const std::vector<uint8_t> wav = eng::EncodeWav(pcm);
  ASSERT_EQ(wav.size(), 44u + 12u);
  EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
  EXPECT_EQ(Le32(wav, 4), wav.size() - 8);
  EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
  EXPECT_EQ(Le16(wav, 20), 1);       // integer PCM
  EXPECT_EQ(Le16(wav, 22), 2);       // channels
  EXPECT_EQ(Le32(wav, 24), 44100u);  // rate
  EXPECT_EQ(Le32(wav, 28), 44100u * 4);
  EXPECT_EQ(Le16(wav, 32), 4);   // block
  EXPECT_EQ(Le16(wav, 34), 16);  // bits
  EXPECT_EQ(std::memcmp(wav.data() + 36, "data", 4), 0);
  EXPECT_EQ(Le32(wav, 40), 12u);
  EXPECT_EQ(int16_t(Le16(wav, 44 + 2)), -1);
  EXPECT_EQ(int16_t(Le16(wav, 44 + 6)), -32767);
}

TEST(Pcm, LevelsOfAKnownSignal) {
  // Half a second of a square wave at half scale, silent at both ends.
  eng::Pcm pcm;
  pcm.samples.assign(22050, 0);
  // The sign flips every 50 samples, and 16384 / 32768 gives the peak of 0.5.
  for (size_t i = 441; i < 22050 - 441; ++i) pcm.samples[i] = (i / 50) % 2 ? 16384 : -16384;
  const eng::PcmLevels l = eng::MeasureLevels(pcm);
  EXPECT_DOUBLE_EQ(l.peak, 0.5);
  EXPECT_NEAR(l.loudestWindowRms, 0.5, 1e-9);
  // 882 of the 22050 samples are silent, so the root is of 0.96 and the level about 0.49.
  EXPECT_NEAR(l.rms, 0.5 * std::sqrt(1 - 882.0 / 22050), 1e-3);
  EXPECT_EQ(l.headPeak, 0);
  EXPECT_EQ(l.tailPeak, 0);
  EXPECT_EQ(l.edge, 0);
  EXPECT_NEAR(eng::ToDb(l.peak), -6.02, 0.01);
}

}  // namespace
