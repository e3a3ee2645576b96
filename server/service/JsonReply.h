#pragma once
// A JSON answer of the service, and an error as {"error": reason}.
#include <nlohmann/json.hpp>
#include <string>

#include "HttpFront.h"

namespace board {

inline HttpResponse Json(int status, const nlohmann::json& body) {
  // Names are checked on the way in; should Redis hold bad bytes anyway, they show as U+FFFD.
  return {status, "application/json", body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), {}};
}

inline HttpResponse Error(int status, const std::string& reason) { return Json(status, {{"error", reason}}); }

}  // namespace board
