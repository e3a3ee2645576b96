// A replay file as it comes from a player or a submission: the only way in is
// DecodeReplay, which must take any bytes. What decodes must encode and decode again to
// the same run.
#include <cstdint>
#include <span>
#include <vector>

#include "replay/ReplayFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const replay::DecodeResult decoded = replay::DecodeReplay(std::span<const uint8_t>(data, size));
  if (!decoded.replay) {
    if (decoded.error.empty()) __builtin_trap();
    return 0;
  }
  // Not byte for byte: a var may be written longer than needed. Once re-encoded it is fixed.
  const std::vector<uint8_t> once = replay::EncodeReplay(*decoded.replay);
  const replay::DecodeResult again = replay::DecodeReplay(once);
  if (!again.replay || replay::EncodeReplay(*again.replay) != once) __builtin_trap();
  return 0;
}
