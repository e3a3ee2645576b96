/*
 * Maps sound names to the recipes that make them. Two constant tables, one for clips and one for
 * tracks, serve both the name lists and the lookups, so a listed name can always be synthesized.
 * Nothing is cached: each successful lookup runs its recipe again and hands the caller a new Pcm.
 */
#include "engine/audio/SoundSynth.h"

#include "engine/audio/SynthRecipes.h"

namespace eng {
namespace {

struct Recipe {
  const char* name;
  Pcm (*make)();
};

// The order here is the order SynthClipNames reports. Lookup takes the first match, so a repeated
// name would hide the later entry.
constexpr Recipe kClips[] = {
    {"roar_1", synth::Roar1},       {"roar_2", synth::Roar2},
    {"footstep", synth::Footstep},  {"swish", synth::Swish},
    {"bounce", synth::Bounce},      {"click", synth::Click},
    {"splash", synth::Splash},      {"popup", synth::Popup},
    {"tick", synth::Tick},          {"jingle", synth::Jingle},
    {"coin", synth::Coin},          {"chest_open", synth::ChestOpen},
    {"scores", synth::Scores},      {"fanfare", synth::Fanfare},
    {"defeat", synth::Defeat},      {"finish", synth::Finish},
    {"revive", synth::Revive},      {"voice_high", synth::VoiceHigh},
    {"voice_low", synth::VoiceLow}, {"voice_bright", synth::VoiceBright},
    {"voice_bubble", synth::VoiceBubble},
};

constexpr Recipe kTracks[] = {{"theme", synth::Theme}};

template <size_t N>
std::vector<std::string> Names(const Recipe (&recipes)[N]) {
  std::vector<std::string> out;
  for (const Recipe& r : recipes) out.emplace_back(r.name);
  return out;
}

template <size_t N>
std::optional<Pcm> Make(const Recipe (&recipes)[N], std::string_view name) {
  for (const Recipe& r : recipes)
    if (name == r.name) return r.make();
  return std::nullopt;
}

}  // namespace

const std::vector<std::string>& SynthClipNames() {
  // Built on the first call and kept until exit, so the returned reference stays valid.
  static const std::vector<std::string> names = Names(kClips);
  return names;
}

const std::vector<std::string>& SynthTrackNames() {
  static const std::vector<std::string> names = Names(kTracks);
  return names;
}

std::optional<Pcm> SynthesizeClip(std::string_view name) { return Make(kClips, name); }
std::optional<Pcm> SynthesizeTrack(std::string_view name) { return Make(kTracks, name); }

std::unique_ptr<TrackStream> StreamTrack(std::string_view name) {
  // Streams are chosen here and not through kTracks, so a track added there has no stream until it
  // gets a branch here too.
  if (name == "theme") return synth::ThemeStream();
  return nullptr;
}

}  // namespace eng
