#include "services/PrefsStore.h"

#include <nlohmann/json.hpp>

namespace svc {

nlohmann::json PrefsStore::ToJson() const {
  nlohmann::json out = nlohmann::json::object();
  for (const std::string& key : Keys()) {
    switch (TypeOf(key).value_or(PrefsType::String)) {
      case PrefsType::Int: out[key] = GetInt(key); break;
      case PrefsType::Bool: out[key] = GetBool(key); break;
      case PrefsType::String: out[key] = GetString(key); break;
    }
  }
  return out;
}

}  // namespace svc
