#pragma once
// One trace line taken apart: "3.517 coin gate=up amount=1" -> time, word, fields.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brinewick {

struct TraceEvent {
  double time = 0;
  std::string word;
  std::vector<std::pair<std::string, std::string>> fields;

  // The field's value; empty when absent.
  std::string_view Get(std::string_view key) const;
  // The field as a whole number; def when absent or not a number.
  int GetInt(std::string_view key, int def = 0) const;
};

// Empty for a line that is not "<time> <word> [key=value ...]".
std::optional<TraceEvent> ParseTraceEvent(std::string_view line);

}  // namespace brinewick
