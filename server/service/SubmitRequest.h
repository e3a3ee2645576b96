#pragma once
// The body of POST /v1/runs, decoded by a pure function of the bytes (no I/O, no state),
// so a fuzzer can drive it directly:
//   {"player": "<64 hex>", "name": "<display name>", "board": "<board>",
//    "replay": "<base64>", "signature": "<128 hex>"}
// Unknown fields are ignored; every listed one must be there with its type.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace board {

struct SubmitRequest {
  std::string player;  // lowercase hex
  std::string name;      // as sent: the signature covers these bytes
  std::string storedName;  // its NFC form, checked and stored
  std::string board;
  std::vector<std::uint8_t> replay;
  std::string signature;
};

struct DecodeError {
  int status = 400;  // 400 malformed, 401 bad signature
  std::string reason;
};

// A board name: 1 to 32 of [a-z0-9_-].
bool IsValidBoardName(std::string_view board);

std::variant<SubmitRequest, DecodeError> DecodeSubmitRequest(std::span<const std::uint8_t> body);
// The signature over the run's canonical message (signing/RunSignature.h).
bool HasValidSignature(const SubmitRequest& request);

}  // namespace board
