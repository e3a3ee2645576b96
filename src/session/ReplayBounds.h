#pragma once
// What a replay may claim before this game plays it: the bounds of any replay
// (replay/ReplayBounds.h) and a character of this game's roster. A replay outside them
// is a bad file, refused before it boots.
#include <string>

#include "replay/Replay.h"
#include "replay/ReplayBounds.h"

namespace brinewick {

// Empty when the replay is one the game could have recorded; else why not, in a line.
std::string ReplayOutOfBounds(const replay::Replay& r);

}  // namespace brinewick
