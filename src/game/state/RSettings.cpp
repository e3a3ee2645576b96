/*
 * Answers typed reads of remote settings, falling back to defaults held in three tables: integers,
 * floats and strings. A plain getter makes sure the built-in defaults are registered, converts the
 * first default it finds to its own type and passes it to the remote lookup, whose answer it
 * returns. The indexed getters share Piece, which splits a string value at spaces, and then parse
 * the one element. Text that does not parse becomes 0 instead of failing.
 */
#include "game/state/RSettings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Engine.h"
#include "game/state/RemoteLookup.h"
#include "services/Platform.h"
#include "services/RemoteValues.h"
#include "engine/core/FloatChars.h"

// Booleans live in iDefault as 0 or 1, and doubles in fDefault after narrowing to float. The
// std::less<> comparator lets a string_view be looked up without building a string.
struct RSettings::Tables {
  bool initialized = false;
  std::map<std::string, int, std::less<>> iDefault;
  std::map<std::string, float, std::less<>> fDefault;
  std::map<std::string, std::string, std::less<>> sDefault;
};

// The tables belong to one application run: its engine's.
RSettings::Tables& RSettings::tables() { return eng::Engine::Current().State<Tables>(); }

bool RSettings::initialized() { return tables().initialized; }

void RSettings::InitDefaults() {
  tables().initialized = true;
  SetDefault(LinkTerms, "https://brinewick.example.org/terms");
  SetDefault(LinkPrivacy, "https://brinewick.example.org/privacy");
  SetDefault(LinkFacebook, "https://brinewick.example.org/community");
}

void RSettings::Initialize() {
  // SetDefault does not come through here, so a link registered before the first read stays: the
  // later built-in add for that key is refused and logged. The flag keeps the built-in defaults
  // from being added twice, which would log an error for each.
  if (!tables().initialized) InitDefaults();
}

// Checks one table only, so the same key can have an integer and a float default side by side; the
// getter's search order then decides which one counts.
template <class Map, class V>
static void AddOnce(Map& map, std::string_view key, V value) {
  if (map.find(key) != map.end()) {
    eng::Log::Error("RSettings: default for '" + std::string(key) + "' was already set; keeping the first");
    return;
  }
  map.emplace(std::string(key), value);
}

void RSettings::SetDefault(std::string_view key, int value) { AddOnce(tables().iDefault, key, value); }
void RSettings::SetDefault(std::string_view key, bool value) { AddOnce(tables().iDefault, key, value ? 1 : 0); }
void RSettings::SetDefault(std::string_view key, float value) { AddOnce(tables().fDefault, key, value); }
void RSettings::SetDefault(std::string_view key, double value) { AddOnce(tables().fDefault, key, float(value)); }
void RSettings::SetDefault(std::string_view key, std::string_view value) {
  AddOnce(tables().sDefault, key, std::string(value));
}

namespace {

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

std::optional<int> ParseInt(std::string_view text) {
  std::string t = Trim(text);
  // std::from_chars takes a minus sign but no plus, so "+5" needs its sign removed to give 5.
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  int v = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // The whole text must be a number that fits an int: "12px" stops before the end and
  // "99999999999" is out of range, so both give nullopt.
  if (ec != std::errc() || p != t.data() + t.size() || t.empty()) return std::nullopt;
  return v;
}

std::optional<float> ParseFloat(std::string_view text) {
  std::string t = Trim(text);
  // Without this check empty text would pass as 0, because strtof would stop right at the
  // terminator.
  if (t.empty()) return std::nullopt;
  char* end = nullptr;
  float v = std::strtof(t.c_str(), &end);
  // Rejects trailing text such as "1.5x", and also "nan", "inf" and numbers too large for a float,
  // which strtof does accept.
  if (*end != '\0' || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::string FloatText(float f) {
  char buf[32];
  auto [p, ec] = eng::FloatToChars(buf, buf + sizeof buf, f);
  return ec == std::errc() ? std::string(buf, p) : std::string("0");
}

// Each single space separates, so "10  20" with two spaces gives "10", "" and "20". The result has
// at least one element, even for empty text; Piece relies on that.
std::vector<std::string> SplitSpaces(const std::string& s) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t sp = s.find(' ', start);
    parts.push_back(s.substr(start, sp == std::string::npos ? std::string::npos : sp - start));
    if (sp == std::string::npos) break;
    start = sp + 1;
  }
  return parts;
}

}  // namespace

// Looks for an integer default first, then a float, then a string. A float is cut toward zero, so
// 0.7 counts as false and 1.2 as true. In strings, case and outer spaces are ignored: "Yes" gives
// 1, "2" gives 2, and a word such as "no" fails to parse and gives 0. Any nonzero answer from the
// lookup is true.
bool RSettings::GetBool(std::string_view key) {
  Initialize();
  Tables& t = tables();
  int def = 0;
  if (auto i = t.iDefault.find(key); i != t.iDefault.end()) {
    def = i->second;
  } else if (auto f = t.fDefault.find(key); f != t.fDefault.end()) {
    def = int(std::trunc(f->second));
  } else if (auto s = t.sDefault.find(key); s != t.sDefault.end()) {
    std::string lower = Trim(s->second);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "true" || lower == "yes")
      def = 1;
    else if (lower == "false")
      def = 0;
    else
      def = ParseInt(lower).value_or(0);
  }
  return RemoteInt(key, def) != 0;
}

// Searches in the same order as GetBool. A float default of 2.9 becomes 2 and -2.9 becomes -2,
// while the string "2.5" becomes 0, because ParseInt refuses the part after the 2.
int RSettings::GetInt(std::string_view key) {
  Initialize();
  Tables& t = tables();
  int def = 0;
  if (auto i = t.iDefault.find(key); i != t.iDefault.end())
    def = i->second;
  else if (auto f = t.fDefault.find(key); f != t.fDefault.end())
    def = int(std::trunc(f->second));
  else if (auto s = t.sDefault.find(key); s != t.sDefault.end())
    def = ParseInt(s->second).value_or(0);
  return RemoteInt(key, def);
}

// Tries the float table first, so a key with both an integer and a float default reads differently
// here than in GetInt.
float RSettings::GetFloat(std::string_view key) {
  Initialize();
  Tables& t = tables();
  float def = 0;
  if (auto f = t.fDefault.find(key); f != t.fDefault.end())
    def = f->second;
  else if (auto i = t.iDefault.find(key); i != t.iDefault.end())
    def = float(i->second);
  else if (auto s = t.sDefault.find(key); s != t.sDefault.end())
    def = ParseFloat(s->second).value_or(0);
  return RemoteFloat(key, def);
}

// Tries the string table first; a boolean default comes back as "1" or "0", since it is stored as
// an integer.
std::string RSettings::GetString(std::string_view key) {
  Initialize();
  Tables& t = tables();
  std::string def;
  if (auto s = t.sDefault.find(key); s != t.sDefault.end())
    def = s->second;
  else if (auto i = t.iDefault.find(key); i != t.iDefault.end())
    def = std::to_string(i->second);
  else if (auto f = t.fDefault.find(key); f != t.fDefault.end())
    def = FloatText(f->second);
  return RemoteString(key, def);
}

// Only a string default counts here; an integer or float default for the key is ignored. With "10
// 20 30" and index 5 the result is "30" when returnLastForIndexOut is set, else nullopt. A
// negative index gives the first element in both modes.
std::optional<std::string> RSettings::Piece(std::string_view key, int index, bool returnLastForIndexOut) {
  Initialize();
  Tables& t = tables();
  auto sd = t.sDefault.find(key);
  std::string value = RemoteString(key, sd != t.sDefault.end() ? std::string_view(sd->second) : std::string_view());
  if (value.empty()) return std::nullopt;
  std::vector<std::string> parts = SplitSpaces(value);
  int count = int(parts.size());
  if (!returnLastForIndexOut && index >= count) return std::nullopt;
  return parts[size_t(std::clamp(index, 0, count - 1))];
}

int RSettings::GetInt(std::string_view key, int index, bool returnLastForIndexOut) {
  auto piece = Piece(key, index, returnLastForIndexOut);
  if (!piece) return 0;
  auto v = ParseInt(*piece);
  // A missing value or index gives 0 silently; only an element that exists but does not parse is
  // logged. An empty element between two spaces is such a case.
  if (!v) eng::Log::Warning("RSettings: '" + std::string(key) + "' element '" + *piece + "' is not a number");
  return v.value_or(0);
}

float RSettings::GetFloat(std::string_view key, int index, bool returnLastForIndexOut) {
  auto piece = Piece(key, index, returnLastForIndexOut);
  if (!piece) return 0;
  auto v = ParseFloat(*piece);
  if (!v) eng::Log::Warning("RSettings: '" + std::string(key) + "' element '" + *piece + "' is not a number");
  return v.value_or(0);
}

std::string RSettings::GetString(std::string_view key, int index, bool returnLastForIndexOut) {
  // A missing element and an empty one both come back as an empty string.
  return Piece(key, index, returnLastForIndexOut).value_or(std::string());
}

// Like Piece, it takes its default from the string table alone. Elements are not trimmed, and a
// trailing space adds an empty last element.
std::optional<std::vector<std::string>> RSettings::GetStringsArray(std::string_view key) {
  Initialize();
  Tables& t = tables();
  auto sd = t.sDefault.find(key);
  std::string value = RemoteString(key, sd != t.sDefault.end() ? std::string_view(sd->second) : std::string_view());
  if (value.empty()) return std::nullopt;
  return SplitSpaces(value);
}
