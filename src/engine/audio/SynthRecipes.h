#pragma once
// One function per built-in sound; SoundSynth.cpp maps the names to them.
#include <memory>

#include "engine/audio/Pcm.h"
#include "engine/audio/SoundSynth.h"

namespace eng::synth {

// Loudness (dBFS RMS of the loudest 50 ms) of the moments that matter; small sounds
// that come often (ticks, clicks, steps, coins) sit lower so they never nag.
inline constexpr double kLoudDb = -15;

Pcm Roar1();
Pcm Roar2();
Pcm Footstep();
Pcm Swish();
Pcm Bounce();
Pcm Click();
Pcm Splash();
Pcm Popup();
Pcm Tick();
Pcm Coin();

Pcm Jingle();
Pcm ChestOpen();
Pcm Scores();
Pcm Fanfare();
Pcm Defeat();
Pcm Finish();
Pcm Revive();

Pcm VoiceHigh();
Pcm VoiceLow();
Pcm VoiceBright();
Pcm VoiceBubble();

Pcm Theme();
std::unique_ptr<TrackStream> ThemeStream();

}  // namespace eng::synth
