#pragma once
// The bytes of a preferences file. Layout: header (magic "BWPF", u32 version, u64
// generation; authenticated as additional data), 24-byte nonce, then the records sealed
// with XChaCha20-Poly1305 (16-byte tag at the end). Records: u32 count, then per record
// a type tag ('i', 'b', 's'), the key and the value as text, each a u32 length and its
// bytes. Integers are little-endian. Call sodium_init() before any of these.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace svc {

// Index order matches PrefsType.
using PrefsValue = std::variant<int, bool, std::string>;
using PrefsMap = std::map<std::string, PrefsValue, std::less<>>;
using PrefsKey = std::array<unsigned char, 32>;

struct PrefsContents {
  PrefsMap values;
  std::uint64_t generation = 0;
};

// BLAKE2b over a label and the length-prefixed key text and salt: any lengths work.
PrefsKey DerivePrefsKey(std::string_view keyText, std::string_view salt);

// A fresh random nonce on every call.
std::vector<unsigned char> SealPrefs(const PrefsContents& contents, const PrefsKey& key);

// The records of an unsealed file; empty unless they are well-formed to the last byte.
std::optional<PrefsMap> ParsePrefsRecords(const std::vector<unsigned char>& plain);

// Empty, with `why` saying what is wrong, unless the bytes are a whole file sealed under `key`.
std::optional<PrefsContents> UnsealPrefs(const std::vector<unsigned char>& file,
                                         const PrefsKey& key, std::string& why);

}  // namespace svc
