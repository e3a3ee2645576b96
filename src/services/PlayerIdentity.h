#pragma once
// The player's identity on the global board: an Ed25519 key pair made once and kept in the
// encrypted preferences store. The public key (64 hex) is the player id; the secret key
// never leaves the store (never logged, never shown, left out of the prefs dump).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/PrefsStore.h"

namespace svc {

class PlayerIdentity {
 public:
  static constexpr std::string_view kPrefsKey = "board.identity";

  // Reads the key pair of the store, or makes one and saves the store.
  // A stored value that does not read back as a key pair logs one line and is replaced.
  static PlayerIdentity LoadOrCreate(PrefsStore& prefs);

  const std::string& PlayerId() const { return playerHex_; }
  // 128 hex: the detached signature of `message`.
  std::string Sign(std::string_view message) const;

 private:
  PlayerIdentity() = default;
  std::array<std::uint8_t, 64> secret_{};  // libsodium's secret key: seed then public key
  std::string playerHex_;
};

}  // namespace svc
