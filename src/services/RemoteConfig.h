#pragma once
// The remote configuration service as the game reads it: typed values by key, each read
// with the caller's default, which applies when the key has no usable value.
// Integer arrays come back as JSON text from GetString.
#include <string>
#include <string_view>

namespace svc {

class RemoteConfig {
 public:
  virtual ~RemoteConfig() = default;

  virtual bool HasKey(std::string_view key) const = 0;
  virtual int GetInt(std::string_view key, int def) const = 0;
  virtual float GetFloat(std::string_view key, float def) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view def) const = 0;
  // Empty when the key has no value.
  virtual std::string GetString(std::string_view key) const = 0;
};

}  // namespace svc
