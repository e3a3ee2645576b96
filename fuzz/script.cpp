// A --script file.
#include <cstdint>
#include <string_view>

#include "automation/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  brinewick::ScriptParse parsed = brinewick::ParseScript(std::string_view(reinterpret_cast<const char*>(data), size));
  // Whatever the input, an error quotes only a short part of it.
  if (!parsed.script && parsed.error.size() > 400) __builtin_trap();
  return 0;
}
