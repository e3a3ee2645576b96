#pragma once
// Baseline JPEG (JFIF, YCbCr 4:4:4, the standard tables scaled by quality), enough for
// the picture a shared score carries; no library needed.
#include <cstdint>
#include <vector>

#include "services/RgbImage.h"

namespace svc {

class JpegEncoder {
 public:
  // quality 1..100 (clamped). An invalid image gives no bytes and a log line.
  static std::vector<uint8_t> Encode(const RgbImage& image, int quality = 90);
};

}  // namespace svc
