#pragma once
// Settings: every tunable of the platform layer, by key. Precedence, highest first:
// the command line (--set KEY=VALUE), the environment (BRINEWICK_KEY with dots as
// underscores, upper case), the settings file in the config folder, built-in defaults.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Settings {
 public:
  // A settings file is a screenful of lines; one far bigger is not read.
  static constexpr std::size_t kMaxFileBytes = 1 << 20;
  struct Definition {
    std::string key;
    std::string defaultValue;
    std::string help;
    bool secret = false;  // never printed
  };

  // The process's settings, as the command line, environment and file filled them.
  static Settings& Global();
  // What the running session reads: its engine's settings (Engine::settings), which are
  // the process's unless the session was given its own.
  static Settings& Current();

  void Define(std::string key, std::string defaultValue, std::string help, bool secret = false);
  bool IsDefined(std::string_view key) const;
  const std::vector<Definition>& definitions() const { return defs_; }

  // False when the key is not a defined setting.
  bool SetCommandLine(std::string_view key, std::string value);
  void LoadEnvironment();
  // Lines of key = value, '#' starts a comment. Unknown keys are logged and skipped.
  bool LoadFile(const std::string& path);
  // The same from the file's text; `origin` names it in the log lines.
  void LoadText(std::string_view text, const std::string& origin);

  std::string Get(std::string_view key) const;
  // True when some source gave the key a value (the default alone is not one).
  bool IsGiven(std::string_view key) const;
  // Typed reads: a value that does not parse logs once and gives the default's reading.
  int GetInt(std::string_view key) const;
  double GetDouble(std::string_view key) const;
  bool GetBool(std::string_view key) const;

  // Drops every value given by any source (definitions stay).
  void ClearValues();

 private:
  struct Value {
    std::string key;
    std::string value;
    int source;  // 0 command line, 1 environment, 2 file
  };
  const Definition* Find(std::string_view key) const;
  void SetValue(std::string_view key, std::string value, int source);

  std::vector<Definition> defs_;
  std::vector<Value> values_;
};

}  // namespace eng
