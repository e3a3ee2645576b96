#pragma once
// What a replay may claim before anything runs: a clock, a start state and steps that the
// game itself can produce. A replay outside them is a bad file, refused before it boots,
// so any replay that is played is bounded in steps.
#include <string>

#include "replay/Replay.h"

namespace brinewick {

// One run is never longer than this: past it a recorded death is no death the game made.
inline constexpr uint32_t kMaxRunSteps = 60 * 60 * 60;

// Empty when the replay is one the game could have recorded; else why not, in a line.
std::string ReplayOutOfBounds(const replay::Replay& r);

}  // namespace brinewick
