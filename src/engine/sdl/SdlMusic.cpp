/*
 * Plays one looping track at a time and follows it with state_ and group_. Play loads a track that
 * is ready, and parks the group in pending_ while a built-in one is still being made; a later Poll
 * then starts it. Tracks are looked up once and kept with their stream and loaded music until the
 * destructor. While a group is pending state_ may already say Playing, so Play and Pause check
 * pending_ before touching the mixer.
 */
#include "engine/sdl/SdlMusic.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <future>

#include "engine/audio/Pcm.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"
#include "engine/sdl/SdlMusicStream.h"

namespace eng::sdl {
namespace {

// The error_code form gives false for a path that cannot be examined, rather than throwing.
bool IsFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

SdlMusic::SdlMusic(std::string soundsDir) : dir_(std::move(soundsDir)) {}

SdlMusic::~SdlMusic() {
  Mix_HaltMusic();
  for (auto& [name, track] : tracks_)
    if (track.music) Mix_FreeMusic(track.music);  // before its stream goes
}

SdlMusic::Track& SdlMusic::Find(const std::string& name) {
  if (auto it = tracks_.find(name); it != tracks_.end()) return it->second;
  Track& track = tracks_[name];
  const bool hasFile = !dir_.empty() && (IsFile(dir_ + "/" + name + ".wav") || IsFile(dir_ + "/" + name + ".ogg"));
  const auto& builtIn = SynthTrackNames();
  if (!hasFile && std::find(builtIn.begin(), builtIn.end(), name) != builtIn.end())
    track.stream = StreamTrack(name);
  return track;
}

void SdlMusic::Prepare(const std::string& name) { Find(name); }

Mix_Music* SdlMusic::Load(const std::string& name) {
  Track& track = Find(name);
  // A failed load is remembered as well: later calls return nullptr with no new warning.
  if (track.tried) return track.music;
  track.tried = true;
  for (const char* ext : {".wav", ".ogg"}) {
    const std::string path = dir_ + "/" + name + ext;
    if (dir_.empty() || !IsFile(path)) continue;
    track.music = Mix_LoadMUS(path.c_str());
    if (!track.music) Log::Warning("audio: cannot load '" + path + "' (" + Mix_GetError() + "); no music");
    // A file that exists but fails to load ends the search; neither the other extension nor a
    // built-in track replaces it.
    return track.music;
  }
  if (!track.stream) {
    Log::Warning("audio: no sound file or built-in music for track '" + name + "'; no music");
    return nullptr;
  }
  SDL_RWops* source = OpenWavStream(*track.stream);
  if (!source) {
    Log::Warning(std::string("audio: built-in track '") + name + "' has no stream (" + SDL_GetError() + "); no music");
    return nullptr;
  }
  track.music = Mix_LoadMUS_RW(source, 1);
  if (!track.music) Log::Warning("audio: built-in track '" + name + "' did not load (" + Mix_GetError() + "); no music");
  return track.music;
}

bool SdlMusic::Ready(const std::string& name) {
  Track& track = Find(name);
  // A track with neither file nor stream counts as ready, so that Load is reached and logs the
  // reason.
  return track.tried || !track.stream || track.stream->Ready();
}

void SdlMusic::Poll() {
  if (!pending_ || state_ != MusicState::Playing || !Ready(pending_->tracks.front())) return;
  const MusicGroup group = *pending_;
  pending_.reset();
  // Play returns early for the group it already has as Playing, so the name is cleared first.
  group_.clear();
  Play(group);
}

void SdlMusic::Play(const MusicGroup& group) {
  // Checked before the paused case: a waiting group has nothing in the mixer to resume.
  if (pending_ && group.name == group_) {
    state_ = MusicState::Playing;  // Poll starts it when its track is ready
    return;
  }
  if (group.name == group_ && state_ == MusicState::Paused) {
    Mix_ResumeMusic();
    state_ = MusicState::Playing;
    return;
  }
  if (group.name == group_ && state_ == MusicState::Playing) return;
  if (group.tracks.empty()) {
    if (std::find(logged_.begin(), logged_.end(), group.name) == logged_.end()) {
      logged_.push_back(group.name);
      Log::Warning("audio: music group '" + group.name + "' has no track");
    }
    return;
  }
  if (!Ready(group.tracks.front())) {
    pending_ = group;
    group_ = group.name;
    state_ = MusicState::Playing;
    return;
  }
  pending_.reset();
  Mix_Music* music = Load(group.tracks.front());
  if (!music) return;
  Mix_HaltMusic();
  // A volume of 0.5 gives 64 of the mixer's 128.
  Mix_VolumeMusic(int(std::lround(std::clamp(group.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  if (Mix_PlayMusic(music, -1) < 0) {
    Log::Warning(std::string("audio: music did not start (") + Mix_GetError() + ")");
    state_ = MusicState::Stopped;
    return;
  }
  group_ = group.name;
  state_ = MusicState::Playing;
}

void SdlMusic::Pause(const MusicGroup& group) {
  if (group.name != group_ || state_ != MusicState::Playing) return;
  // With the group still waiting only the state changes, and Poll holds it back until it is
  // Playing again.
  if (!pending_) Mix_PauseMusic();
  state_ = MusicState::Paused;
}

void SdlMusic::Stop() {
  pending_.reset();
  Mix_HaltMusic();
  group_.clear();
  state_ = MusicState::Stopped;
}

}  // namespace eng::sdl
