#pragma once
// A read-only WAV file over a Pcm: the header, then the samples where they lie, so the
// music streams from the one copy. nullptr on big-endian hosts (the file's samples are
// little-endian) or when SDL cannot make one. The Pcm must outlive the stream.
#include "engine/audio/Pcm.h"
#include "engine/audio/SoundSynth.h"

typedef struct SDL_RWops SDL_RWops;

namespace eng::sdl {

SDL_RWops* OpenWavStream(const Pcm& pcm);
// The same over a track made as it plays: samples are asked of the stream as they are
// read (little-endian, on any host). The stream must outlive it.
SDL_RWops* OpenWavStream(TrackStream& track);

}  // namespace eng::sdl
