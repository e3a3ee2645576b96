/*
 * Settles the player's name by falling through its sources until one is not blank. PlayerNameFor
 * picks the setting or the stored name, and LocalPlayerName trims that pick and falls back to the
 * login name and then a fixed word, so the result is never empty.
 */
#include "services/LocalPlayerName.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "services/PrefsStore.h"

namespace svc {
namespace {

// Returns a view into `text`, so it lives no longer than that text. "  Ann\n" has its first kept
// character at 2 and its last at 4, giving length 3.
std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n";
  const size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

std::string LoginName() {
  // getlogin_r needs a controlling terminal, so it often fails under a desktop launcher.
  char buffer[256] = {};
  if (::getlogin_r(buffer, sizeof buffer) == 0 && buffer[0] != '\0') return buffer;
  // The reentrant form: sessions on several threads boot at once.
  passwd entry{};
  passwd* found = nullptr;
  // The entry's strings live in this buffer, so the name must be copied into the returned string
  // before the function ends.
  char record[1024];
  if (::getpwuid_r(::getuid(), &entry, record, sizeof record, &found) == 0 && found && found->pw_name &&
      found->pw_name[0])
    return found->pw_name;
  if (const char* user = std::getenv("USER"); user && user[0]) return user;
  return {};
}

}  // namespace

std::string PlayerNameFor(std::string_view configured, const PrefsStore& prefs) {
  if (!Trimmed(configured).empty()) return LocalPlayerName(configured);
  // A stored name that is missing or only blanks still ends at the login name, since
  // LocalPlayerName trims it too.
  return LocalPlayerName(prefs.GetString(kPlayerNamePrefsKey));
}

std::string LocalPlayerName(std::string_view configured) {
  if (std::string_view name = Trimmed(configured); !name.empty()) return std::string(name);
  if (std::string login = LoginName(); !login.empty()) return login;
  return "Player";
}

}  // namespace svc
