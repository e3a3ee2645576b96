#pragma once
// The name the local leaderboard player signs in with.
#include <string>
#include <string_view>

namespace svc {

// The configured name (trimmed) when there is one, else the user's login name, else "Player".
std::string LocalPlayerName(std::string_view configured);

}  // namespace svc
