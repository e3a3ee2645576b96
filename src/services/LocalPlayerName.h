#pragma once
// The name the local leaderboard player signs in with, and goes out under to the global
// board: the player.name setting when given, else the name the player set in the game's
// settings (kept in the store), else the login name.
#include <string>
#include <string_view>

namespace svc {

class PrefsStore;

// The store's key of the name set in the game's settings.
inline constexpr std::string_view kPlayerNamePrefsKey = "PlayerName";

// The name by the rules above.
std::string PlayerNameFor(std::string_view configured, const PrefsStore& prefs);

// The configured name (trimmed) when there is one, else the user's login name, else "Player".
std::string LocalPlayerName(std::string_view configured);

}  // namespace svc
