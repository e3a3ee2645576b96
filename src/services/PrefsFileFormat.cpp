/*
 * Turns a preferences map into an encrypted, authenticated file image and back. Sealing writes the
 * records into a plain buffer, then encrypts it behind a readable header and a nonce; unsealing
 * checks length, magic and version, decrypts, and only then parses the records. Both directions
 * share the little-endian helpers and the type tags, so a layout change has to be made on both
 * sides. The plain buffer is wiped once it has been used.
 */
#include "services/PrefsFileFormat.h"

#include <sodium.h>

#include <charconv>
#include <cstring>

namespace svc {
namespace {

using Bytes = std::vector<unsigned char>;

constexpr unsigned char kMagic[4] = {'B', 'W', 'P', 'F'};
constexpr std::uint32_t kVersion = 1;
// 4 magic bytes, the version at offset 4 and the generation at offset 8: 4 + 4 + 8 = 16.
constexpr std::size_t kHeaderBytes = 16;
constexpr std::size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
// SealPrefs picks a tag by variant index and ParseValue compares by position, so this order must
// follow the alternatives of PrefsValue.
constexpr char kTypeTags[3] = {'i', 'b', 's'};  // by PrefsValue index

void PutU32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void PutU64(Bytes& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void PutText(Bytes& out, std::string_view text) {
  PutU32(out, static_cast<std::uint32_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

// Starts at the highest byte, the last one: 01 02 00 00 gives 0x0201, which is 513. The caller
// must have checked that the bytes exist.
std::uint64_t ReadLittle(const unsigned char* p, int bytes) {
  std::uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// Bounds-checked reading of the records.
struct Reader {
  const Bytes& data;
  // Never passes data.size(), so the subtractions below cannot wrap around.
  std::size_t pos = 0;

  bool U32(std::uint32_t& v) {
    if (data.size() - pos < 4) return false;
    v = static_cast<std::uint32_t>(ReadLittle(data.data() + pos, 4));
    pos += 4;
    return true;
  }
  bool Text(std::string& text) {
    std::uint32_t n = 0;
    // The length is compared with what remains instead of being added to pos, so a huge n cannot
    // overflow the sum. A failed read may leave pos after the length; ParseRecords gives up at
    // that point.
    if (!U32(n) || data.size() - pos < n) return false;
    text.assign(reinterpret_cast<const char*>(data.data() + pos), n);
    pos += n;
    return true;
  }
};

std::string ValueText(const PrefsValue& v) {
  switch (v.index()) {
    case 0: return std::to_string(std::get<int>(v));
    case 1: return std::get<bool>(v) ? "true" : "false";
    default: return std::get<std::string>(v);
  }
}

bool ParseValue(char tag, std::string text, PrefsValue& out) {
  if (tag == kTypeTags[0]) {
    int v = 0;
    const char* end = text.data() + text.size();
    const auto [stop, err] = std::from_chars(text.data(), end, v);
    out.emplace<int>(v);
    // The whole text must be the number: "12x" stops at the x and is refused, although out already
    // holds 12.
    return err == std::errc() && stop == end;
  }
  if (tag == kTypeTags[1]) {
    out.emplace<bool>(text == "true");
    return text == "true" || text == "false";
  }
  if (tag == kTypeTags[2]) {
    out.emplace<std::string>(std::move(text));
    return true;
  }
  return false;
}

// Returns false at the first bad record and may leave values partly filled, so callers drop the
// map on failure.
bool ParseRecords(const Bytes& plain, PrefsMap& values) {
  Reader reader{plain};
  std::uint32_t count = 0;
  if (!reader.U32(count)) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string tag, key, text;
    // Reads in the order SealPrefs writes: tag, key, value. A key that occurs twice shares one map
    // slot, so the later record wins.
    if (!reader.Text(tag) || tag.size() != 1 || !reader.Text(key) || !reader.Text(text) ||
        !ParseValue(tag[0], std::move(text), values[key])) {
      return false;
    }
  }
  // Bytes left over after the last counted record make the whole input malformed.
  return reader.pos == plain.size();
}

}  // namespace

std::optional<PrefsMap> ParsePrefsRecords(const std::vector<unsigned char>& plain) {
  PrefsMap values;
  if (!ParseRecords(plain, values)) return std::nullopt;
  return values;
}

PrefsKey DerivePrefsKey(std::string_view keyText, std::string_view salt) {
  PrefsKey key{};
  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, key.size());
  // Part of every derived key: with another label, files sealed before would fail authentication.
  const std::string_view label = "brinewick prefs key v1";
  // The length before each part keeps the boundaries distinct: "ab" with "c" hashes differently
  // from "a" with "bc".
  for (std::string_view part : {label, keyText, salt}) {
    Bytes length;
    PutU32(length, static_cast<std::uint32_t>(part.size()));
    crypto_generichash_update(&state, length.data(), length.size());
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(part.data()),
                              part.size());
  }
  crypto_generichash_final(&state, key.data(), key.size());
  return key;
}

std::vector<unsigned char> SealPrefs(const PrefsContents& contents, const PrefsKey& key) {
  Bytes plain;
  PutU32(plain, static_cast<std::uint32_t>(contents.values.size()));
  for (const auto& [name, value] : contents.values) {
    PutText(plain, std::string_view(&kTypeTags[value.index()], 1));
    PutText(plain, name);
    PutText(plain, ValueText(value));
  }

  Bytes file(kMagic, kMagic + sizeof kMagic);
  PutU32(file, kVersion);
  PutU64(file, contents.generation);
  // Sized in full before the nonce pointer is taken, because a later resize could move the buffer.
  file.resize(kHeaderBytes + kNonceBytes + plain.size() + kTagBytes);
  unsigned char* nonce = file.data() + kHeaderBytes;
  randombytes_buf(nonce, kNonceBytes);
  // The ciphertext and its tag go right after the nonce. The header stays readable but is covered
  // by the tag.
  crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + kNonceBytes, nullptr, plain.data(),
                                             plain.size(), file.data(), kHeaderBytes, nullptr,
                                             nonce, key.data());
  sodium_memzero(plain.data(), plain.size());
  return file;
}

std::optional<PrefsContents> UnsealPrefs(const Bytes& file, const PrefsKey& key,
                                         std::string& why) {
  // Also keeps the size subtractions below from wrapping around.
  if (file.size() < kHeaderBytes + kNonceBytes + kTagBytes) {
    why = "too short";
    return std::nullopt;
  }
  if (std::memcmp(file.data(), kMagic, sizeof kMagic) != 0) {
    why = "not a preferences file";
    return std::nullopt;
  }
  const auto version = static_cast<std::uint32_t>(ReadLittle(file.data() + 4, 4));
  if (version != kVersion) {
    why = "unknown version " + std::to_string(version);
    return std::nullopt;
  }

  const unsigned char* nonce = file.data() + kHeaderBytes;
  const unsigned char* sealed = nonce + kNonceBytes;
  const std::size_t sealedSize = file.size() - kHeaderBytes - kNonceBytes;
  Bytes plain(sealedSize - kTagBytes);
  // Fails for a wrong key and for a changed header, nonce or ciphertext alike, so the reason
  // cannot be more precise.
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(plain.data(), nullptr, nullptr, sealed,
                                                 sealedSize, file.data(), kHeaderBytes, nonce,
                                                 key.data()) != 0) {
    why = "authentication failed";
    return std::nullopt;
  }

  PrefsContents contents;
  const bool parsed = ParseRecords(plain, contents.values);
  // Wiped before the result is looked at, so that the failure path clears it too.
  sodium_memzero(plain.data(), plain.size());
  if (!parsed) {
    why = "malformed records";
    return std::nullopt;
  }
  // Taken from the header only now that decryption has authenticated it.
  contents.generation = ReadLittle(file.data() + 8, 8);
  return contents;
}

}  // namespace svc
