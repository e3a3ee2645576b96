// Label markup: the runs must cover the plain text in order and the links lie inside it.
#include <cstdint>
#include <string_view>

#include "engine/text/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const eng::RichText r = eng::ParseRichText(std::string_view(reinterpret_cast<const char*>(data), size));
  size_t at = 0;
  for (const eng::RichTextRun& run : r.runs) {
    if (run.begin != at || run.end < run.begin) __builtin_trap();
    at = run.end;
  }
  if (at != r.plain.size()) __builtin_trap();
  for (const eng::RichTextLink& link : r.links)
    if (link.begin > link.end || link.end > r.plain.size()) __builtin_trap();
  return 0;
}
