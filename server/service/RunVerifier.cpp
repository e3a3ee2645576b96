#include "RunVerifier.h"

#include <sodium.h>

#include <array>

#include "signing/RunSignature.h"

namespace board {

const char* OutcomeName(VerifyOutcome outcome) {
  switch (outcome) {
    case VerifyOutcome::Reproduced: return "reproduced";
    case VerifyOutcome::NotReproduced: return "not-reproduced";
    case VerifyOutcome::BadFile: return "bad-file";
    case VerifyOutcome::ForeignVersion: return "foreign-version";
    case VerifyOutcome::Impossible: return "impossible";
    case VerifyOutcome::Unverifiable: return "unverifiable";
  }
  return "bad-file";
}

std::string RunInspector::Fingerprint(std::span<const std::uint8_t> replay, const std::string& player) {
  std::array<std::uint8_t, 32> digest{};
  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, digest.size());
  crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(player.data()), player.size());
  crypto_generichash_update(&state, replay.data(), replay.size());
  crypto_generichash_final(&state, digest.data(), digest.size());
  return svc::ToHex(digest);
}

}  // namespace board
