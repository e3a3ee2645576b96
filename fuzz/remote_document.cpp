// A remote values document, as fetched or cached.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "services/RemoteDocument.h"

// Parses the input as a remote document and, if that works, reads five keys as int, float and
// string. Results are dropped, so the test is whether the calls survive whatever the input holds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (eng::Log::SetStderr(false), true);
  (void)quiet;
  std::string error;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto document = svc::RemoteDocument::Parse(text, error)) {
    for (const char* key : {"CoinsForVideo", "GiftValues", "NtpServersA", "ShareString", "TimeToGift"}) {
      document->GetInt(key, 0);
      document->GetFloat(key, 0);
      document->GetString(key, "");
    }
  }
  return 0;
}
