#pragma once
// Remote settings with defaults registered in code. Each read finds a default for the key
// in the three tables (each getter in its own order), then asks the remote
// configuration with it. Nothing is cached: every read asks again.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RSettings {
 public:
  static constexpr std::string_view LinkTerms = "LinkTerms";
  static constexpr std::string_view LinkPrivacy = "LinkPrivacy";
  static constexpr std::string_view LinkFacebook = "FacebookPage";

  static void InitDefaults();
  static void Initialize();

  // A key may be added once per table and run; a second add is refused with a log line.
  static void SetDefault(std::string_view key, int value);
  static void SetDefault(std::string_view key, bool value);
  static void SetDefault(std::string_view key, float value);
  static void SetDefault(std::string_view key, double value);
  static void SetDefault(std::string_view key, std::string_view value);
  static void SetDefault(std::string_view key, const char* value) { SetDefault(key, std::string_view(value)); }

  static bool GetBool(std::string_view key);
  static int GetInt(std::string_view key);
  static float GetFloat(std::string_view key);
  static std::string GetString(std::string_view key);

  // One element of a list separated by single spaces.
  static int GetInt(std::string_view key, int index, bool returnLastForIndexOut);
  static float GetFloat(std::string_view key, int index, bool returnLastForIndexOut);
  static std::string GetString(std::string_view key, int index, bool returnLastForIndexOut);
  // Every element, or nothing when the value is empty.
  static std::optional<std::vector<std::string>> GetStringsArray(std::string_view key);

  static bool initialized();

 private:
  struct Tables;
  static std::optional<std::string> Piece(std::string_view key, int index, bool returnLastForIndexOut);
  static Tables& tables();
};
