/*
 * Turns JSON text into a checked set of values and reads them back as int, float or string. Parse
 * refuses the whole text at the first value CheckValue turns down, so the getters meet only
 * strings, numbers, bools and integer arrays. A getter looks the key up with Find and converts by
 * the stored kind; the numeric ones go through ReportUnusable and return the caller's default when
 * the conversion yields nothing.
 */
#include "services/RemoteDocument.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/FloatChars.h"

namespace svc {
namespace {

using nlohmann::json;

bool FitsInt(const json& v) {
  // Unsigned comes first because nlohmann counts unsigned numbers as integers too: read as
  // int64_t, 18446744073709551615 would turn into -1 and pass the range check below.
  if (v.is_number_unsigned()) return v.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max());
  if (v.is_number_integer()) {
    const int64_t i = v.get<int64_t>();
    return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max();
  }
  return false;
}

// Why a value cannot be held, or empty when it can.
std::string CheckValue(const std::string& key, const json& v) {
  if (v.is_string() || v.is_number() || v.is_boolean()) return {};
  if (v.is_array()) {
    for (const json& element : v)
      if (!FitsInt(element)) return "key '" + eng::Log::Excerpt(key) + "' holds an array of other than integers";
    return {};
  }
  if (v.is_null()) return "key '" + eng::Log::Excerpt(key) + "' is null";
  return "key '" + eng::Log::Excerpt(key) + "' holds an object";
}

std::string_view Trim(std::string_view s) {
  const char* blanks = " \t\r\n";
  const size_t first = s.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// The whole trimmed text must be one decimal integer: " 12 " gives 12, while "12.5" stops at the
// dot and "3000000000" overflows, so both give nothing.
std::optional<int> ParseInt(std::string_view text) {
  text = Trim(text);
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::optional<double> ParseDouble(std::string_view text) {
  text = Trim(text);
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = eng::FloatFromChars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::optional<int> TruncateToInt(double d) {
  // The bounds keep the conversion defined; NaN fails both comparisons.
  if (!(d > double(std::numeric_limits<int>::min()) - 1.0 &&
        d < double(std::numeric_limits<int>::max()) + 1.0))
    return std::nullopt;
  // For example 2147483647.9 gets here and becomes 2147483647, while 2147483648.0 has been
  // refused.
  return int(d);
}

std::optional<float> NarrowToFloat(double d) {
  // NaN would slip past the size comparison, which is false for it, so isfinite has to refuse it.
  if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
    return std::nullopt;
  return float(d);
}

}  // namespace

RemoteDocument::RemoteDocument() : values_(json::object()) {}

// The parentheses matter: with braces nlohmann can take the value as a one-element list and build
// an array around it.
RemoteDocument::RemoteDocument(json values) : values_(std::move(values)) {}

std::optional<RemoteDocument> RemoteDocument::Parse(std::string_view text, std::string& error) {
  json parsed = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) {
    error = "not valid JSON";
    return std::nullopt;
  }
  if (!parsed.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  for (const auto& [key, value] : parsed.items()) {
    error = CheckValue(key, value);
    if (!error.empty()) return std::nullopt;
  }
  return RemoteDocument(std::move(parsed));
}

// The pointer leads into values_, so it holds only until this document is assigned over or
// destroyed.
const json* RemoteDocument::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &*it;
}

bool RemoteDocument::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void RemoteDocument::ReportUnusable(std::string_view key, const json& value,
                                    const char* wanted) const {
  // The set remembers the key, not the getter: a key refused by GetInt stays silent when GetFloat
  // refuses it later.
  if (!reported_.emplace(key).second) return;
  std::string shown = value.dump();
  if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
  eng::Log::Warning("remote values: '" + std::string(key) + "' holds " + shown + ", not " +
                    wanted + "; using the default");
}

int RemoteDocument::GetInt(std::string_view key, int def) const {
  const json* v = Find(key);
  if (!v) return def;
  std::optional<int> result;
  if (v->is_boolean()) {
    result = v->get<bool>() ? 1 : 0;
  } else if (v->is_number_integer()) {
    // A whole number outside int's range, such as 3000000000, leaves result empty and ends in the
    // default rather than wrapping.
    if (FitsInt(*v)) result = v->get<int>();
  } else if (v->is_number_float()) {
    // A stored number 12.5 gives 12 here, though the string "12.5" is refused by ParseInt.
    result = TruncateToInt(v->get<double>());
  } else if (v->is_string()) {
    result = ParseInt(v->get_ref<const std::string&>());
  }
  if (result) return *result;
  ReportUnusable(key, *v, "an integer");
  return def;
}

float RemoteDocument::GetFloat(std::string_view key, float def) const {
  const json* v = Find(key);
  if (!v) return def;
  std::optional<float> result;
  if (v->is_boolean()) {
    result = v->get<bool>() ? 1.0f : 0.0f;
  } else if (v->is_number()) {
    result = NarrowToFloat(v->get<double>());
  } else if (v->is_string()) {
    if (std::optional<double> d = ParseDouble(v->get_ref<const std::string&>()))
      result = NarrowToFloat(*d);
  }
  if (result) return *result;
  ReportUnusable(key, *v, "a number");
  return def;
}

std::string RemoteDocument::GetString(std::string_view key, std::string_view def) const {
  const json* v = Find(key);
  if (!v) return std::string(def);
  // Returned directly because dump would put quotes and escapes into the text.
  if (v->is_string()) return v->get<std::string>();
  return v->dump();  // every other accepted kind has a compact text form
}

}  // namespace svc
