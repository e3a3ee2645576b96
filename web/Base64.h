#pragma once
// Standard base64 with padding: how the page hands a replay to the console.
#include <cstdint>
#include <span>
#include <string>

namespace brinewick::web {

std::string Base64(std::span<const uint8_t> bytes);

}  // namespace brinewick::web
