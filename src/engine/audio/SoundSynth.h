#pragma once
// Every sound of the game made from code at load time: short effects, musical cues,
// the characters' voices and the music loop. The same name always gives the same samples.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Pcm.h"

namespace eng {

// The clip names the sound bank refers to.
const std::vector<std::string>& SynthClipNames();
// The music tracks; each loops seamlessly from its last sample to its first.
const std::vector<std::string>& SynthTrackNames();

// 44100 Hz 16-bit PCM, or nullopt for a name the synth does not know.
std::optional<Pcm> SynthesizeClip(std::string_view name);
std::optional<Pcm> SynthesizeTrack(std::string_view name);

}  // namespace eng
