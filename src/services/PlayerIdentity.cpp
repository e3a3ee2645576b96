/*
 * Rebuilds the player's signing key pair from a stored 32-byte seed, or from a fresh random one,
 * and signs messages with it. LoadOrCreate is the only way to get an identity, so Sign has its key
 * from the start.
 */
#include "services/PlayerIdentity.h"

#include <sodium.h>

#include "engine/core/Log.h"
#include "signing/RunSignature.h"

namespace svc {

PlayerIdentity PlayerIdentity::LoadOrCreate(PrefsStore& prefs) {
  PlayerIdentity id;
  if (sodium_init() < 0) eng::Log::Error("player identity: libsodium failed to start");
  std::array<std::uint8_t, 32> seed{};
  const std::string stored = prefs.GetString(kPrefsKey);
  if (!stored.empty() && !FromHex(stored, seed)) {
    eng::Log::Warning("player identity: stored key unreadable, making a new one");
  }
  const bool have = !stored.empty() && FromHex(stored, seed);
  if (!have) randombytes_buf(seed.data(), seed.size());
  std::array<std::uint8_t, 32> pub{};
  // The derivation is deterministic: the same seed gives the same player id at every launch.
  crypto_sign_seed_keypair(pub.data(), id.secret_.data(), seed.data());
  id.playerHex_ = ToHex(pub);
  if (!have) {
    // Only the seed is stored: the public key follows from it.
    prefs.SetString(kPrefsKey, ToHex(seed));
    prefs.Save();
    eng::Log::Info("player identity: made a new key pair, player " + id.playerHex_);
  }
  // Wipes the local copy of the seed once both the keys and the stored text have been made from
  // it.
  sodium_memzero(seed.data(), seed.size());
  return id;
}

std::string PlayerIdentity::Sign(std::string_view message) const {
  // An Ed25519 signature has a fixed size of 64 bytes, so no length is asked for, and the hex form
  // has 128 characters.
  std::array<std::uint8_t, 64> signature{};
  crypto_sign_detached(signature.data(), nullptr, reinterpret_cast<const unsigned char*>(message.data()),
                       message.size(), secret_.data());
  return ToHex(signature);
}

}  // namespace svc
