#pragma once
// The mixer's one music channel. A group plays its first track, looping: a sound file of
// the track's name in the sounds folder, else the built-in track, rendered in the
// background from Prepare() on so that starting it never waits long.
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/SoundSynth.h"

typedef struct _Mix_Music Mix_Music;

namespace eng::sdl {

class SdlMusic {
 public:
  explicit SdlMusic(std::string soundsDir);
  ~SdlMusic();
  SdlMusic(const SdlMusic&) = delete;
  SdlMusic& operator=(const SdlMusic&) = delete;

  void Prepare(const std::string& track);
  // Resumes the group when it is paused; keeps it going when it already plays. A built-in
  // track still being made is started by Poll once it is ready: the frame never waits.
  void Play(const MusicGroup& group);
  void Poll();
  void Pause(const MusicGroup& group);
  void Stop();

  MusicState state() const { return state_; }

 private:
  struct Track {
    std::unique_ptr<TrackStream> stream;  // built-in tracks: made a stretch at a time as they play
    Mix_Music* music = nullptr;
    bool tried = false;
  };

  Track& Find(const std::string& name);
  Mix_Music* Load(const std::string& name);

  std::string dir_;
  std::map<std::string, Track> tracks_;
  bool Ready(const std::string& track);
  std::optional<MusicGroup> pending_;  // asked for while its track was being made
  std::string group_;
  MusicState state_ = MusicState::Stopped;
  std::vector<std::string> logged_;
};

}  // namespace eng::sdl
