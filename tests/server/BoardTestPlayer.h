/*
 * Gives a test a fresh identity and submissions signed with it. The signed message is built from
 * the raw replay bytes, while the body carries them as Base64; tests that need a bad submission
 * alter the returned JSON.
 */
#pragma once
// A test player: an Ed25519 key pair and the JSON body of a signed submission.
#include <sodium.h>

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "signing/RunSignature.h"

namespace board_test {

struct TestPlayer {
  std::array<unsigned char, 32> pub{};
  std::array<unsigned char, 64> secret{};

  TestPlayer() {
    // Runs for every player made: a repeated call returns 1, so only a negative result is a
    // failure.
    if (sodium_init() < 0) std::abort();
    crypto_sign_keypair(pub.data(), secret.data());
  }
  std::string Id() const { return svc::ToHex(pub); }

  std::string Sign(const std::string& message) const {
    std::array<unsigned char, 64> sig{};
    crypto_sign_detached(sig.data(), nullptr, reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                         secret.data());
    return svc::ToHex(sig);
  }

  nlohmann::json Body(const std::string& board, const std::string& name, const std::vector<std::uint8_t>& replay) const {
    const std::string message = svc::RunSigningMessage(Id(), board, name, replay);
    return {{"player", Id()}, {"name", name}, {"board", board}, {"replay", Base64(replay)}, {"signature", Sign(message)}};
  }

  static std::string Base64(const std::vector<std::uint8_t>& bytes) {
    std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    // The encoded length includes a terminating NUL, which must not reach the JSON: 4 bytes need 9
    // and leave 8 characters.
    out.resize(out.size() - 1);
    return out;
  }
};

}  // namespace board_test
