/*
 * Packs three bytes at a time into a 24-bit number and writes it as four six-bit digits.
 */
#include "Base64.h"

namespace brinewick::web {

std::string Base64(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t left = bytes.size() - i;
    const uint32_t n = uint32_t(bytes[i]) << 16 | (left > 1 ? uint32_t(bytes[i + 1]) << 8 : 0) |
                       (left > 2 ? uint32_t(bytes[i + 2]) : 0);
    out += kDigits[n >> 18 & 63];
    out += kDigits[n >> 12 & 63];
    // One byte left over gives two digits and "==", two bytes give three digits and "=".
    out += left > 1 ? kDigits[n >> 6 & 63] : '=';
    out += left > 2 ? kDigits[n & 63] : '=';
  }
  return out;
}

}  // namespace brinewick::web
