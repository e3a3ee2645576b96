// A datagram that came back from an NTP server.
#include <cstdint>
#include <string>

#include "services/SntpClient.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const auto stamp = svc::ParseSntpReply(data, size, error);
  if (!stamp && error.empty()) __builtin_trap();
  return 0;
}
