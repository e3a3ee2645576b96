#include "services/PrefsStore.h"

#include <nlohmann/json.hpp>

#include "signing/Utf8.h"

namespace svc {

nlohmann::json PrefsStore::ToJson() const {
  nlohmann::json out = nlohmann::json::object();
  // JSON holds only UTF-8: other bytes of a key or a value are shown escaped.
  for (const std::string& key : Keys()) {
    const std::string name = EscapeInvalidUtf8(key);
    switch (TypeOf(key).value_or(PrefsType::String)) {
      case PrefsType::Int: out[name] = GetInt(key); break;
      case PrefsType::Bool: out[name] = GetBool(key); break;
      case PrefsType::String: out[name] = EscapeInvalidUtf8(GetString(key)); break;
    }
  }
  return out;
}

}  // namespace svc
