/*
 * Turns a run into the text a player signs and checks an Ed25519 signature over such text. The
 * message carries a digest of the replay, so it stays short however long the run is. The check
 * takes a finished message, so the caller builds it first from the same key, board, name and
 * replay bytes that were signed. Neither step vets the display name; that is a separate call.
 */
#include "signing/RunSignature.h"

#include <sodium.h>

#include <array>

#include "signing/Utf8.h"

namespace svc {

std::string ToHex(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 15]);
  }
  return out;
}

bool FromHex(std::string_view hex, std::span<std::uint8_t> out) {
  // The loop reads two characters for each output byte, so the length must match first; odd
  // lengths fail here too.
  if (hex.size() != out.size() * 2) return false;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (size_t i = 0; i < out.size(); ++i) {
    const int hi = digit(hex[2 * i]);
    const int lo = digit(hex[2 * i + 1]);
    // Bytes before the bad digit are already written, so `out` is meaningless after false.
    if (hi < 0 || lo < 0) return false;
    out[i] = std::uint8_t(hi << 4 | lo);
  }
  return true;
}

std::string RunSigningMessage(std::string_view playerHex, std::string_view board, std::string_view name,
                              std::span<const std::uint8_t> replay) {
  std::array<std::uint8_t, 32> digest{};
  crypto_generichash(digest.data(), digest.size(), replay.data(), replay.size(), nullptr, 0);
  // Labels, order and the final newline are signed too: changing one breaks existing signatures.
  std::string m = "brinewick-run/1\n";
  m += "player=";
  m += playerHex;
  m += "\nboard=";
  m += board;
  m += "\nname=";
  m += name;
  m += "\nreplay=";
  m += ToHex(digest);
  m += "\n";
  return m;
}

bool CheckRunSignature(std::string_view playerHex, std::string_view signatureHex, std::string_view message) {
  std::array<std::uint8_t, kPlayerKeyBytes> key{};
  std::array<std::uint8_t, kRunSignatureBytes> signature{};
  if (!FromHex(playerHex, key) || !FromHex(signatureHex, signature)) return false;
  // Returns 1 when already initialised, so only a negative result is a failure.
  if (sodium_init() < 0) return false;
  return crypto_sign_verify_detached(signature.data(), reinterpret_cast<const unsigned char*>(message.data()),
                                     message.size(), key.data()) == 0;
}

bool IsValidDisplayName(std::string_view name) {
  // The decoder below reads continuation bytes without bounds checks, so malformed text must stop
  // here.
  if (name.empty() || !IsValidUtf8(name)) return false;
  size_t points = 0;
  for (size_t i = 0; i < name.size();) {
    const auto lead = static_cast<unsigned char>(name[i]);
    std::uint32_t cp = 0;
    size_t len = 1;
    if (lead < 0x80) {
      cp = lead;
    } else if (lead >> 5 == 0x6) {
      cp = lead & 0x1F, len = 2;
    } else if (lead >> 4 == 0xE) {
      cp = lead & 0x0F, len = 3;
    } else {
      cp = lead & 0x07, len = 4;
    }
    // E2 80 A8 goes 0x2, 0x80, 0x2028: a line separator, refused below.
    for (size_t k = 1; k < len; ++k) cp = cp << 6 | (static_cast<unsigned char>(name[i + k]) & 0x3F);
    // C0, DEL and C1 controls, and the line and paragraph separators.
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x2028 || cp == 0x2029) return false;
    i += len;
    ++points;
  }
  return points <= 24;
}

}  // namespace svc
