#pragma once
// The player's key-value preferences: one value per key, an int, a bool or a string.
// A set changes the store in memory at once; Save writes it to the device.
// A key read with a getter of another type gives the getter's default.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace svc {

enum class PrefsType { Int, Bool, String };

class PrefsStore {
 public:
  virtual ~PrefsStore() = default;

  virtual bool HasKey(std::string_view key) const = 0;
  // Empty when the key is absent.
  virtual std::optional<PrefsType> TypeOf(std::string_view key) const = 0;

  virtual int GetInt(std::string_view key, int def = 0) const = 0;
  virtual bool GetBool(std::string_view key, bool def = false) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view def = {}) const = 0;

  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetBool(std::string_view key, bool value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;

  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;

  // Writes the whole store to the device. False (and a log line) when it could not.
  virtual bool Save() = 0;

  // Every key, sorted.
  virtual std::vector<std::string> Keys() const = 0;

  // The store as one JSON object, values in their own types (for the debug dump).
  nlohmann::json ToJson() const;
};

}  // namespace svc
