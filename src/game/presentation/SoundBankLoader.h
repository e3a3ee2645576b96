#pragma once
// Reads the sound bank (nodes and music groups) from its data file into the engine.
#include <string>

namespace eng {
class Audio;
}

// False (and one log line) when the file is missing or broken; the engine then plays
// nothing for unknown nodes, and the game goes on silently.
bool LoadSoundBank(eng::Audio& audio, const std::string& path);
