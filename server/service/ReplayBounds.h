#pragma once
// What the game can produce, checked at submit before a run is queued: a replay whose
// clock, start state or lengths no game could have recorded is refused with its reason
// (422), so nothing made up ever reaches a worker's simulation.
#include <cstdint>
#include <string>

#include "replay/Replay.h"

namespace board {

// A run of an hour at 60 steps a second; nobody plays one longer on one life.
inline constexpr std::uint32_t kMaxRunSteps = 60 * 60 * 60;
inline constexpr std::size_t kMaxPauses = 1000;
inline constexpr std::size_t kMaxRemoteValues = 64;

// Empty when the game could have recorded it; otherwise one line saying why not.
std::string ImpossibleReplay(const replay::Replay& replay);

}  // namespace board
