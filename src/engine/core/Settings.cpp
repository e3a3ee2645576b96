/*
 * Keeps the defined settings apart from the values given for them and resolves the two at each
 * read. Define has to come first, since the command line, the environment and the file store
 * values only for keys already defined. Each value carries its source number and the lowest wins,
 * so the sources may be loaded in any order. Typed reads parse the text from Get on every call and
 * fall back to the default when it does not parse.
 */
#include "engine/core/Settings.h"

#include "engine/core/Engine.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"

namespace eng {

Settings& Settings::Global() {
  static Settings settings;
  return settings;
}

Settings& Settings::Current() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->settings() : Global();
}

void Settings::Define(std::string key, std::string defaultValue, std::string help, bool secret) {
  for (auto& d : defs_)
    if (d.key == key) {
      // Defining a key again replaces its default and help, but values already given stay, as they
      // live in values_.
      d = {std::move(key), std::move(defaultValue), std::move(help), secret};
      return;
    }
  defs_.push_back({std::move(key), std::move(defaultValue), std::move(help), secret});
}

const Settings::Definition* Settings::Find(std::string_view key) const {
  for (auto& d : defs_)
    if (d.key == key) return &d;
  return nullptr;
}

bool Settings::IsDefined(std::string_view key) const { return Find(key) != nullptr; }

// Holds at most one value per key and source: a repeat from the same source overwrites, while
// other sources keep theirs.
void Settings::SetValue(std::string_view key, std::string value, int source) {
  for (auto& v : values_)
    if (v.key == key && v.source == source) {
      v.value = std::move(value);
      return;
    }
  values_.push_back({std::string(key), std::move(value), source});
}

bool Settings::SetCommandLine(std::string_view key, std::string value) {
  if (!Find(key)) return false;
  SetValue(key, std::move(value), 0);
  return true;
}

void Settings::LoadEnvironment() {
  for (auto& d : defs_) {
    std::string name = "BRINEWICK_";
    // Dots and dashes both become underscores, so a key like net.max-rate is looked up as
    // BRINEWICK_NET_MAX_RATE. The cast is needed because toupper is undefined for negative char
    // values.
    for (char c : d.key) name += (c == '.' || c == '-') ? '_' : char(std::toupper(static_cast<unsigned char>(c)));
    // A variable that is set but empty still counts as a given value.
    if (const char* v = std::getenv(name.c_str())) SetValue(d.key, v, 1);
  }
}

static std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

bool Settings::LoadFile(const std::string& path) {
  std::string text, why;
  switch (SafeFile::ReadCapped(path, kMaxFileBytes, text, why)) {
    // No file is a normal case and is not logged, unlike a refused one.
    case SafeFile::Read::Missing: return false;
    case SafeFile::Read::Refused:
      Log::Warning("settings: cannot read " + path + " (" + why + "); using the other sources");
      return false;
    case SafeFile::Read::Ok: break;
  }
  LoadText(text, path);
  return true;
}

// A bad line is logged with its number and skipped, and the rest is still read. When a key appears
// twice, the later line wins.
void Settings::LoadText(std::string_view text, const std::string& path) {
  std::istringstream in{std::string(text)};
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string t = Trim(line);
    // '#' counts only as the first character after trimming; further along it belongs to the
    // value.
    if (t.empty() || t[0] == '#') continue;
    // Splits at the first '=', so "key = a=b" gives the value "a=b".
    size_t eq = t.find('=');
    if (eq == std::string::npos) {
      Log::Warning("settings: " + path + ":" + std::to_string(number) + ": expected key = value");
      continue;
    }
    std::string key = Trim(t.substr(0, eq));
    if (!Find(key)) {
      Log::Warning("settings: " + path + ":" + std::to_string(number) + ": unknown setting '" + Log::Excerpt(key) + "'");
      continue;
    }
    SetValue(key, Trim(t.substr(eq + 1)), 2);
  }
}

std::string Settings::Get(std::string_view key) const {
  // An empty value from a higher source still hides the lower ones, since presence is what counts.
  for (int source = 0; source <= 2; ++source)
    for (auto& v : values_)
      if (v.source == source && v.key == key) return v.value;
  if (const Definition* d = Find(key)) return d->defaultValue;
  Log::Warning("settings: '" + std::string(key) + "' is not a setting");
  return {};
}

bool Settings::IsGiven(std::string_view key) const {
  for (auto& v : values_)
    if (v.key == key) return true;
  return false;
}

// The default goes through the same parser as the value. If it does not parse either, or the key
// is not defined, the result is T{}: 0 or false.
template <class T, class Parse>
static T ReadTyped(const Settings& s, std::string_view key, const std::string& value, Parse parse) {
  std::optional<T> v = parse(value);
  if (v) return *v;
  Log::Warning("settings: '" + std::string(key) + "' has an unusable value '" + Log::Excerpt(value) + "'; using the default");
  for (auto& d : s.definitions())
    if (d.key == key) {
      if (auto dv = parse(d.defaultValue)) return *dv;
    }
  return T{};
}

int Settings::GetInt(std::string_view key) const {
  return ReadTyped<int>(*this, key, Get(key), [](const std::string& t) -> std::optional<int> {
    char* end = nullptr;
    long v = std::strtol(t.c_str(), &end, 10);
    // `end` marks where parsing stopped: "12px" stops at 'p' and is rejected. Empty text needs its
    // own test, because there `end` already points at the terminator.
    if (t.empty() || *end != '\0') return std::nullopt;
    return int(v);
  });
}

double Settings::GetDouble(std::string_view key) const {
  return ReadTyped<double>(*this, key, Get(key), [](const std::string& t) -> std::optional<double> {
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    // Exponent forms pass as well: "1e3" reads as 1000.
    if (t.empty() || *end != '\0') return std::nullopt;
    return v;
  });
}

bool Settings::GetBool(std::string_view key) const {
  return ReadTyped<bool>(*this, key, Get(key), [](const std::string& t) -> std::optional<bool> {
    // The match is exact and case-sensitive, so "TRUE" counts as unusable and gives the default.
    if (t == "1" || t == "true" || t == "yes" || t == "on") return true;
    if (t == "0" || t == "false" || t == "no" || t == "off") return false;
    return std::nullopt;
  });
}

// Until a source is loaded again, reads give the defaults.
void Settings::ClearValues() { values_.clear(); }

}  // namespace eng
