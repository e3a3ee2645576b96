/*
 * Applies the general replay bounds first, then refuses a character index past the end of the
 * roster.
 */
#include "session/ReplayBounds.h"

#include "game/state/Roster.h"

namespace brinewick {

std::string ReplayOutOfBounds(const replay::Replay& r) {
  if (std::string why = replay::ImpossibleReplay(r); !why.empty()) return why;
  if (size_t(r.game.charIndex) >= roster::DefaultRoster().size()) return "no such character";
  return {};
}

}  // namespace brinewick
