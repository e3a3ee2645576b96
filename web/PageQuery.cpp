/*
 * Splits the address's query at "&" and "=" and copies the values that pass their checks into a
 * PageQuery. A rejected number, path or renderer leaves the field as it was, so the default or an
 * earlier valid value stands. Percent escapes are not decoded.
 */
#include "PageQuery.h"

#include <cctype>
#include <charconv>

namespace brinewick::web {
namespace {

// The whole text must be the number: "7x" and "" fail, and so do an overflow and "-1" for the
// unsigned seed. out is written only on success.
template <class T>
bool ReadNumber(std::string_view text, T& out) {
  T v{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = v;
  return true;
}

// Only a path of the page's own origin: never another host ("//x") nor an escape.
bool IsPlainPath(std::string_view path) {
  if (path.size() < 2 || path.size() > 200 || path[0] != '/' || path[1] == '/') return false;
  for (char c : path)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' || c == '/')) return false;
  return true;
}

}  // namespace

PageQuery ParsePageQuery(std::string_view search) {
  PageQuery q;
  if (!search.empty() && search.front() == '?') search.remove_prefix(1);
  while (!search.empty()) {
    const size_t amp = search.find('&');
    std::string_view pair = search.substr(0, amp);
    // For "seed=7&bot=1" amp is 6: the pair is "seed=7" and "bot=1" is left for the next round.
    search = amp == std::string_view::npos ? std::string_view() : search.substr(amp + 1);
    const size_t eq = pair.find('=');
    std::string_view key = pair.substr(0, eq);
    // A key without "=" gets an empty value, so a bare "bot" leaves the bot off.
    std::string_view value = eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1);
    if (key == "seed") {
      ReadNumber(value, q.seed);
    } else if (key == "bot") {
      q.bot = value == "1" || value == "true";
    } else if (key == "bench") {
      int frames = 0;
      if (ReadNumber(value, frames) && frames > 0) q.bench = frames;
    } else if (key == "trace") {
      q.trace = value == "1" || value == "true";
    } else if (key == "runs") {
      int runs = 0;
      if (ReadNumber(value, runs) && runs >= 0) q.runs = runs;
    } else if (key == "remote" && IsPlainPath(value)) {
      q.remote = std::string(value);
    } else if (key == "renderer" && (value == "opengl" || value == "software")) {
      q.renderer = std::string(value);
    }
  }
  return q;
}

}  // namespace brinewick::web
