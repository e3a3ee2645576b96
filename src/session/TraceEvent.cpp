/*
 * Splits a trace line from left to right into time, word and key=value fields; lookups then scan
 * the fields in line order, so the first of two equal keys wins.
 */
#include "session/TraceEvent.h"

#include <charconv>

#include "engine/core/FloatChars.h"

namespace brinewick {

std::string_view TraceEvent::Get(std::string_view key) const {
  for (const auto& [k, v] : fields)
    if (k == key) return v;
  return {};
}

int TraceEvent::GetInt(std::string_view key, int def) const {
  std::string_view v = Get(key);
  int out = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  // The whole value must be the number: "12" gives 12, while "12a", "+5" and a number too big for
  // int give def.
  return ec == std::errc() && end == v.data() + v.size() && !v.empty() ? out : def;
}

std::optional<TraceEvent> ParseTraceEvent(std::string_view line) {
  size_t sp = line.find(' ');
  if (sp == std::string_view::npos) return std::nullopt;
  TraceEvent e;
  auto [end, ec] = eng::FloatFromChars(line.data(), line.data() + sp, e.time, std::chars_format::fixed);
  // The number must fill everything before the first space, so "3.5s coin" is refused.
  if (ec != std::errc() || end != line.data() + sp) return std::nullopt;
  line.remove_prefix(sp + 1);
  sp = line.find(' ');
  e.word = std::string(line.substr(0, sp));
  if (e.word.empty()) return std::nullopt;
  // Values never hold '=' but may hold spaces (texts): a word without '=' belongs to
  // the value before it.
  line = sp == std::string_view::npos ? std::string_view() : line.substr(sp + 1);
  while (!line.empty()) {
    sp = line.find(' ');
    std::string_view word = line.substr(0, sp);
    line = sp == std::string_view::npos ? std::string_view() : line.substr(sp + 1);
    size_t eq = word.find('=');
    if (eq == std::string_view::npos || eq == 0) {
      // In "title=NEW BEST score=7" the word BEST joins the title, giving "NEW BEST". A doubled
      // space yields an empty word, which adds one space and so keeps the spacing. Before the
      // first field there is no value to join, and the word is dropped.
      if (!e.fields.empty()) e.fields.back().second += " " + std::string(word);
      continue;
    }
    e.fields.emplace_back(std::string(word.substr(0, eq)), std::string(word.substr(eq + 1)));
  }
  return e;
}

}  // namespace brinewick
