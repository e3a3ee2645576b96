#pragma once
// One document of remote values: a JSON object from key to a number, a string, a bool or
// an array of integers (an array may also arrive as JSON text inside a string).
//
// Rules:
// - A document is accepted whole or not at all: anything that is not such an object, or
//   any value of another kind (object, null, an array holding anything but 32-bit
//   integers), rejects it.
// - Values keep their JSON form; each getter converts at the read. A float read as an
//   int is truncated toward zero, a bool reads as 1 or 0, a string is parsed as a number
//   when the whole text (blanks around it aside) is one.
// - A value a getter cannot use gives the caller's default and one log line per key.
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace svc {

class RemoteDocument {
 public:
  RemoteDocument();  // no values

  // Empty when the text is not an acceptable document; `error` then says why.
  static std::optional<RemoteDocument> Parse(std::string_view text, std::string& error);

  size_t Size() const { return values_.size(); }
  bool HasKey(std::string_view key) const;
  int GetInt(std::string_view key, int def) const;
  float GetFloat(std::string_view key, float def) const;
  // Numbers as their decimal text, bools as "true"/"false", arrays as compact JSON.
  std::string GetString(std::string_view key, std::string_view def) const;

 private:
  explicit RemoteDocument(nlohmann::json values);
  const nlohmann::json* Find(std::string_view key) const;
  void ReportUnusable(std::string_view key, const nlohmann::json& value,
                      const char* wanted) const;

  nlohmann::json values_;
  mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace svc
