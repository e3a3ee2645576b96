#pragma once
// Every sound of the game made from code at load time: short effects, musical cues,
// the characters' voices and the music loop. The same name always gives the same samples.
#include <cstddef>
#include <cstdint>
#include <memory>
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

// A track made a stretch at a time while it plays, so it never sits whole in memory: the
// same samples as SynthesizeTrack. The next stretch is made on a worker ahead of need;
// reading where none was made ahead waits for it to be made.
class TrackStream {
 public:
  virtual ~TrackStream() = default;
  virtual int sampleRate() const = 0;
  virtual int channels() const = 0;
  virtual size_t frames() const = 0;
  // Whether reading from the first frame would start at once.
  virtual bool Ready() = 0;
  // `count` frames from `frame` on (both within the track), interleaved, into `out`.
  // Called from one thread at a time.
  virtual void Read(size_t frame, size_t count, int16_t* out) = 0;
};
std::unique_ptr<TrackStream> StreamTrack(std::string_view name);

}  // namespace eng
