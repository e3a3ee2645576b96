#pragma once
// Floating-point std::from_chars / std::to_chars, also where the standard library lacks
// them (the WebAssembly build's libc++ 14 deletes them). The text is the standard's:
// the shortest that reads back to the same value, fixed or scientific, whichever is
// shorter (fixed on a tie), so a trace line or a saved file reads the same from either
// build. The Portable* ones are the fallback, always built so the tests compare them.
#include <charconv>

namespace eng {

std::to_chars_result FloatToChars(char* first, char* last, double value);
std::to_chars_result FloatToChars(char* first, char* last, float value);
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value,
                                      std::chars_format fmt = std::chars_format::general);
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value,
                                      std::chars_format fmt = std::chars_format::general);

std::to_chars_result PortableToChars(char* first, char* last, double value);
std::to_chars_result PortableToChars(char* first, char* last, float value);
std::from_chars_result PortableFromChars(const char* first, const char* last, double& value,
                                         std::chars_format fmt = std::chars_format::general);
std::from_chars_result PortableFromChars(const char* first, const char* last, float& value,
                                         std::chars_format fmt = std::chars_format::general);

}  // namespace eng
