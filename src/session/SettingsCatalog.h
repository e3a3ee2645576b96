#pragma once
#include <cstdint>
#include <string_view>

namespace eng {
class Settings;
}

namespace brinewick {
// Defines every setting the game knows, with its built-in default.
void DefineSettings();

// The log and the analytics are rotated at a size cap ("log.max-bytes",
// "analytics.max-bytes"); a cap too small to hold a session's lines is refused.
inline constexpr int kDefaultSizeCap = 1 << 20;
inline constexpr int kMinSizeCap = 4096;
// A cap setting read: a bad or too small value gets a log line and the default.
std::uintmax_t SizeCapSetting(const eng::Settings& settings, std::string_view key);
}  // namespace brinewick
