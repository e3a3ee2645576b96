// The store's file decoder: a whole file under the built-in key (seeds are real stores,
// so the fuzzer starts past the authentication), and the records on their own, as a
// file that authenticates would hand them over.
#include <sodium.h>

#include <cstdint>
#include <vector>

#include "services/EncryptedPrefsStore.h"
#include "services/PrefsFileFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const svc::PrefsKey key = [] {
    if (sodium_init() < 0) __builtin_trap();
    return svc::DerivePrefsKey(svc::EncryptedPrefsStore::kDefaultKeyText, svc::EncryptedPrefsStore::kDefaultSalt);
  }();
  const std::vector<unsigned char> bytes(data, data + size);
  std::string why;
  if (auto contents = svc::UnsealPrefs(bytes, key, why)) {
    // What opens must seal and open again to the same values.
    auto again = svc::UnsealPrefs(svc::SealPrefs(*contents, key), key, why);
    if (!again || again->values != contents->values) __builtin_trap();
  }
  if (auto values = svc::ParsePrefsRecords(bytes)) {
    auto sealed = svc::UnsealPrefs(svc::SealPrefs({*values, 1}, key), key, why);
    if (!sealed || sealed->values != *values) __builtin_trap();
  }
  return 0;
}
