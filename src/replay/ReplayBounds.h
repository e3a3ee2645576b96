#pragma once
// What a replay may claim before anything runs: a clock, a start state and lengths that
// the game itself can produce. The board's service refuses a replay outside them at
// submit (422), and the session refuses to play one (a bad file), so no made-up replay
// reaches a simulation and every replay that is played is bounded in steps.
#include <cstddef>
#include <cstdint>
#include <string>

#include "replay/Replay.h"

namespace replay {

// A run of an hour at 60 steps a second; nobody plays one longer on one life.
inline constexpr uint32_t kMaxRunSteps = 60 * 60 * 60;
inline constexpr size_t kMaxPauses = 1000;
inline constexpr size_t kMaxRemoteValues = 64;
// Characters and shark kinds are indices below these (the roster and the kinds are the
// game's; the session checks the roster itself).
inline constexpr int32_t kMaxCharacters = 64;
inline constexpr int32_t kSharkKinds = 3;  // grey, tiger, hammer

// Empty when the game could have recorded it; otherwise one line saying why not.
std::string ImpossibleReplay(const Replay& r);

}  // namespace replay
