#pragma once
// What a player signs when sending a run to the global board. The same bytes are built by
// the game (to sign) and by the board service (to check), so both sides share this file.
//
// The signed message is text, one field a line, each line ending in '\n':
//   brinewick-run/1
//   player=<64 lowercase hex: the Ed25519 public key>
//   board=<board name>
//   name=<display name, UTF-8>
//   replay=<64 lowercase hex: BLAKE2b-256 of the replay bytes>
// Board names and display names hold no control characters, so no field can forge a line.
// The signature is Ed25519 (libsodium crypto_sign_detached), 64 bytes, sent as 128 hex.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace svc {

inline constexpr size_t kPlayerKeyBytes = 32;
inline constexpr size_t kRunSignatureBytes = 64;

std::string RunSigningMessage(std::string_view playerHex, std::string_view board, std::string_view name,
                              std::span<const std::uint8_t> replay);

// True when `signatureHex` is a valid signature of the message by the key `playerHex`.
bool CheckRunSignature(std::string_view playerHex, std::string_view signatureHex, std::string_view message);

std::string ToHex(std::span<const std::uint8_t> bytes);
// False when `hex` is not exactly `bytes` bytes of lowercase or uppercase hex.
bool FromHex(std::string_view hex, std::span<std::uint8_t> out);

// A display name: 1 to 24 characters (code points) of valid UTF-8, no control characters.
bool IsValidDisplayName(std::string_view name);

}  // namespace svc
