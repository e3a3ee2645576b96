/*
 * Checks the encoder's output at byte level, without decoding the picture. A generated image is
 * encoded, the markers are searched for in the result, and header fields are read at fixed
 * distances from them. Bad input must give an empty result.
 */
#include "services/JpegEncoder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

svc::RgbImage Gradient(int w, int h) {
  svc::RgbImage image;
  // The red and green ramps stop short of 255: with w = 8 the last column gives 7 * 255 / 8 = 223.
  image.width = w;
  image.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.rgb.insert(image.rgb.end(), {uint8_t(x * 255 / w), uint8_t(y * 255 / h), uint8_t((x ^ y) & 0xFF)});
  return image;
}

// Offset of the first marker 0xFF <code>, or npos.
size_t Find(const std::vector<uint8_t>& b, uint8_t code) {
  // Written as i + 1 < size because size() - 1 would wrap around on an empty vector.
  for (size_t i = 0; i + 1 < b.size(); ++i)
    if (b[i] == 0xFF && b[i + 1] == code) return i;
  return std::string::npos;
}

TEST(JpegEncoder, ABaselineFileWithTheSizeInItsFrameHeader) {
  const auto bytes = svc::JpegEncoder::Encode(Gradient(203, 117), 90);
  ASSERT_GT(bytes.size(), 200u);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xD8);
  EXPECT_EQ(bytes[bytes.size() - 2], 0xFF);
  EXPECT_EQ(bytes.back(), 0xD9);
  size_t sof = Find(bytes, 0xC0);
  ASSERT_NE(sof, std::string::npos);
  // Sizes are stored high byte first, height before width.
  EXPECT_EQ(bytes[sof + 5] << 8 | bytes[sof + 6], 117);
  EXPECT_EQ(bytes[sof + 7] << 8 | bytes[sof + 8], 203);
  EXPECT_EQ(bytes[sof + 9], 3);

  // In the entropy-coded data every 0xFF is stuffed, so no marker hides in it.
  size_t sos = Find(bytes, 0xDA);
  ASSERT_NE(sos, std::string::npos);
  // The segment length counts its own two bytes, so it is added from just behind the marker.
  size_t data = sos + 2 + size_t(bytes[sos + 2] << 8 | bytes[sos + 3]);
  // Stops before the last two bytes, which are the end marker.
  for (size_t i = data; i + 2 < bytes.size(); ++i) {
    if (bytes[i] == 0xFF) {
      EXPECT_EQ(bytes[i + 1], 0x00) << "at " << i;
      ++i;
    }
  }

  EXPECT_EQ(svc::JpegEncoder::Encode(Gradient(203, 117), 90), bytes) << "the same picture, the same bytes";
  EXPECT_LT(svc::JpegEncoder::Encode(Gradient(203, 117), 20).size(), bytes.size());
}

TEST(JpegEncoder, NotAPictureGivesNoBytes) {
  svc::RgbImage empty;
  EXPECT_TRUE(svc::JpegEncoder::Encode(empty).empty());
  svc::RgbImage shortRows = Gradient(8, 8);
  // Leaves 191 bytes where 8 * 8 * 3 = 192 are needed.
  shortRows.rgb.pop_back();
  EXPECT_TRUE(svc::JpegEncoder::Encode(shortRows).empty());
  svc::RgbImage one;
  one.width = one.height = 1;
  one.rgb = {10, 200, 30};
  EXPECT_FALSE(svc::JpegEncoder::Encode(one, 0).empty()) << "quality is clamped, not refused";
}

}  // namespace
