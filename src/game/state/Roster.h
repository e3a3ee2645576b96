#pragma once
// The game's characters and the pool's colour tables, as the boot scene sets them.
#include <vector>

#include "engine/core/Math.h"
#include "game/state/CharInfo.h"

namespace roster {

std::vector<CharInfo> DefaultRoster();
std::vector<eng::Color> DefaultWaterColors();
std::vector<eng::Color> DefaultWaveColors();

}  // namespace roster
