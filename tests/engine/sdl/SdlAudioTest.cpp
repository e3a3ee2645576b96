// The real mixer on SDL's dummy driver: what the device is fed is read back with
// Mix_SetPostMix. Each test plays well under a second of sound.
#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "engine/audio/Pcm.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"
#include "support/ScopedEnv.h"

namespace {

using eng::sdl::SdlAudio;

// Fixed storage: the post-mix hook runs on the audio thread and must not allocate.
struct Heard {
  // Two seconds at 44100 frames a second.
  static constexpr size_t kFrames = 44100 * 2;
  std::array<int16_t, kFrames * 2> samples{};
  // Written on the audio thread and read on the test's thread, hence atomic.
  std::atomic<size_t> frames{0};
};
Heard g_heard;

void Listen(void*, Uint8* stream, int len) {
  const auto* in = reinterpret_cast<const int16_t*>(stream);
  // A frame is a left and a right sample of 16 bits each, 4 bytes together: 4096 bytes are 1024
  // frames.
  const size_t frames = size_t(len) / 4;
  const size_t at = g_heard.frames.load();
  // Cuts the copy to the room left; once the storage is full, n is 0 and later sound is dropped.
  const size_t n = std::min(frames, Heard::kFrames - at);
  std::copy(in, in + n * 2, g_heard.samples.begin() + std::ptrdiff_t(at * 2));
  // The new count is stored after the samples are copied, so a reader never counts frames that are
  // not there yet.
  g_heard.frames.store(at + n);
}

// The left channel of what was heard while `play` ran and until every channel finished.
template <typename Play>
std::vector<int16_t> Hear(Play play, int minMs = 0) {
  // Reset while no hook is installed, so the audio thread cannot be writing at the same time.
  g_heard.frames = 0;
  Mix_SetPostMix(Listen, nullptr);
  play();
  // The wait below ends when no channel plays and minMs has passed, or after 3 seconds at the
  // latest. Music does not run on a channel, so tests that listen to music must pass minMs.
  const Uint32 start = SDL_GetTicks();
  while ((Mix_Playing(-1) > 0 || SDL_GetTicks() - start < Uint32(minMs)) && SDL_GetTicks() - start < 3000) SDL_Delay(5);
  SDL_Delay(80);  // the last buffer reaches the hook after the channel ends
  // The hook comes off before the samples are read, so nothing is added meanwhile.
  Mix_SetPostMix(nullptr, nullptr);
  std::vector<int16_t> left;
  for (size_t i = 0; i < g_heard.frames.load(); ++i) left.push_back(g_heard.samples[i * 2]);
  return left;
}

struct Sound {
  double seconds = 0, hz = 0, peak = 0;
};

// From the first to the last sample above -40 dBFS: length, pitch by zero crossings, peak.
Sound Measure(const std::vector<int16_t>& left) {
  Sound s;
  // Starting first past the end and last at 0 makes silence fail the check after the loop, which
  // returns before hz would divide by zero seconds.
  size_t first = left.size(), last = 0;
  for (size_t i = 0; i < left.size(); ++i) {
    s.peak = std::max(s.peak, std::abs(left[i]) / 32768.0);
    // -40 dBFS is a hundredth of full scale: 32768 / 100 is about 328.
    if (std::abs(left[i]) > 328) {
      first = std::min(first, i);
      last = i;
    }
  }
  if (first >= last) return s;
  int rises = 0;
  // Counts steps from below zero to zero or above, one for each cycle of a plain tone: 441 Hz over
  // 0.3 s gives about 132.
  for (size_t i = first + 1; i <= last; ++i) rises += left[i - 1] < 0 && left[i] >= 0;
  s.seconds = double(last - first) / 44100;
  s.hz = rises / s.seconds;
  return s;
}

// A sine with short ramps, as a sound file would be.
void WriteTone(const std::string& path, double hz, double seconds) {
  eng::Pcm pcm;
  const size_t n = size_t(seconds * 44100), ramp = 220;
  for (size_t i = 0; i < n; ++i) {
    // The gain climbs from 0 to 1 over the first 220 samples, about 5 ms, and falls the same way
    // at the end; sample 110 gets 0.5. An abrupt edge would click and blur the measured pitch.
    const double g = std::min({1.0, double(i) / ramp, double(n - 1 - i) / ramp});
    pcm.samples.push_back(int16_t(16000 * g * std::sin(2 * std::numbers::pi * hz * double(i) / 44100)));
  }
  const std::vector<uint8_t> wav = eng::EncodeWav(pcm);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
}

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name give each test a folder of its own, so the sound files of
    // one are not found by another.
    dir_ = (std::filesystem::temp_directory_path() /
            ("bw-sounds-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name()))
               .string();
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Members are built before SetUp and the test body, so the dummy driver is chosen before
  // SdlAudio opens a device.
  test::ScopedEnv driver_{"SDL_AUDIODRIVER", "dummy"};
  std::string dir_;
  eng::SoundNode node_{"test", {}, 1, 0, 0};
};

TEST_F(SdlAudioTest, BuiltInClipIsHeardAtItsVolume) {
  SdlAudio audio(dir_);
  ASSERT_TRUE(audio.open());
  const Sound full = Measure(Hear([&] { audio.PlaySound(node_, "coin", 1, 1); }));
  const Sound half = Measure(Hear([&] { audio.PlaySound(node_, "coin", 1, 0.5f); }));
  // What should be heard is the clip's own peak scaled by the master gain, as the call asks for
  // volume 1.
  const double builtInPeak = eng::MeasureLevels(*eng::SynthesizeClip("coin")).peak * SdlAudio::MasterGain();
  EXPECT_NEAR(full.peak, builtInPeak, 0.01);
  EXPECT_NEAR(half.peak / full.peak, 0.5, 0.02);
  EXPECT_NEAR(full.seconds, 0.3, 0.05);
}

TEST_F(SdlAudioTest, SoundFileReplacesTheBuiltInClipAndPitchRaisesItsFrequency) {
  WriteTone(dir_ + "/coin.wav", 441, 0.3);
  SdlAudio audio(dir_);
  ASSERT_TRUE(audio.open());
  const Sound normal = Measure(Hear([&] { audio.PlaySound(node_, "coin", 1, 1); }));
  const size_t before = audio.chunkCount();
  const Sound high = Measure(Hear([&] { audio.PlaySound(node_, "coin", 2, 1); }));
  EXPECT_NEAR(normal.hz, 441, 441 * 0.02) << "the file, not the built-in coin";
  EXPECT_NEAR(high.hz / normal.hz, 2, 0.05);
  // Pitch is made by playing the samples faster, so twice the frequency comes with half the
  // length.
  EXPECT_NEAR(high.seconds / normal.seconds, 0.5, 0.03);
  EXPECT_EQ(audio.chunkCount(), before + 1);
  // A pitch that rounds to one already made plays the same copy.
  audio.PlaySound(node_, "coin", 2.004f, 1);
  // One pitch lies just above 2 and one just below, so both directions of rounding are covered.
  audio.PlaySound(node_, "coin", 1.996f, 1);
  EXPECT_EQ(audio.chunkCount(), before + 1);
  Mix_HaltChannel(-1);
}

TEST_F(SdlAudioTest, BadClipsLogOnceAndStaySilent) {
  std::ofstream(dir_ + "/broken.wav") << "not a sound";
  // Unlike "broken", "splash" is also the name of a built-in sound, which the second half of the
  // test relies on.
  std::ofstream(dir_ + "/splash.wav") << "not a sound either";
  SdlAudio audio(dir_);
  ASSERT_TRUE(audio.open());
  eng::LogCapture log;
  eng::SoundNode empty{"empty", {}, 1, 0, 0};
  // Three bad requests made twice; three log lines in the end mean that the repeats stayed quiet.
  for (int i = 0; i < 2; ++i) {
    audio.PlaySound(node_, "no_such_clip", 1, 1);
    audio.PlaySound(node_, "broken", 1.5f, 1);
    audio.PlaySound(empty, "", 1, 1);
    EXPECT_EQ(Mix_Playing(-1), 0);
  }
  ASSERT_EQ(log.Lines().size(), 3u);
  EXPECT_TRUE(log.Contains("audio: no sound file or built-in sound for clip 'no_such_clip'; it stays silent"));
  // The loader's own message follows the bracket, so just the start of the line is compared.
  EXPECT_EQ(log.Lines()[1].text.rfind("audio: cannot load '" + dir_ + "/broken.wav' (", 0), 0u);
  EXPECT_TRUE(log.Contains("audio: sound node 'empty' has no clip"));

  // A broken file with a built-in sound behind it falls back to that.
  log.Clear();
  audio.PlaySound(node_, "splash", 1, 1);
  audio.PlaySound(node_, "splash", 1, 1);
  // Both calls play although the warning appears once: the fallback is kept for later requests.
  EXPECT_EQ(Mix_Playing(-1), 2);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].text.find("using the built-in sound"), std::string::npos);
  Mix_HaltChannel(-1);
}

TEST_F(SdlAudioTest, NoDeviceMeansSilenceNotAFailure) {
  // Replaces the fixture's dummy driver before SdlAudio is built, so opening the device fails.
  test::ScopedEnv broken("SDL_AUDIODRIVER", "no_such_driver");
  eng::LogCapture log;
  SdlAudio audio(dir_);
  EXPECT_FALSE(audio.open());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].text.rfind("audio: no sound device (", 0), 0u);
  EXPECT_NE(log.Lines()[0].text.find("playing silently"), std::string::npos);
  const eng::MusicGroup music{"music", {"theme"}, 1};
  audio.Preload();
  audio.PlaySound(node_, "coin", 2, 1);
  audio.PlayMusic(music);
  audio.PauseMusic(music);
  audio.StopAllMusic();
  EXPECT_EQ(audio.musicState(), eng::MusicState::Stopped);
  EXPECT_EQ(audio.chunkCount(), 0u);
  // Still the one line from opening: with no device the calls above add no messages, chunks or
  // music state.
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(SdlAudioTest, MusicLoopsPausesResumesAndStops) {
  WriteTone(dir_ + "/calm.wav", 330, 0.12);
  SdlAudio audio(dir_);
  ASSERT_TRUE(audio.open());
  // Both groups name the same clip, so pausing `other` shows that the group is what counts, not
  // the track.
  const eng::MusicGroup music{"music", {"calm"}, 1}, other{"other", {"calm"}, 1};
  // Three times the track's length: it has to loop to be heard all along.
  const Sound heard = Measure(Hear([&] { audio.PlayMusic(music); }, 360));
  // One pass lasts 0.12 s, so more than 0.3 s of sound needs a third pass.
  EXPECT_GT(heard.seconds, 0.3);
  // A pass holds 330 x 0.12 = 39.6 cycles, so the wave breaks off at each join; the tolerance is
  // wider than for a single sound.
  EXPECT_NEAR(heard.hz, 330, 330 * 0.05);
  EXPECT_TRUE(Mix_PlayingMusic());

  audio.PauseMusic(other);  // not the one playing
  EXPECT_EQ(audio.musicState(), eng::MusicState::Playing);
  audio.PauseMusic(music);
  EXPECT_EQ(audio.musicState(), eng::MusicState::Paused);
  EXPECT_TRUE(Mix_PausedMusic());
  // Playing a paused group resumes it; the mixer's own flag is checked along with the class's
  // state.
  audio.PlayMusic(music);
  EXPECT_EQ(audio.musicState(), eng::MusicState::Playing);
  EXPECT_FALSE(Mix_PausedMusic());
  audio.StopAllMusic();
  EXPECT_EQ(audio.musicState(), eng::MusicState::Stopped);
  EXPECT_FALSE(Mix_PlayingMusic());
}

TEST_F(SdlAudioTest, PreloadMakesEveryClipAndTheBuiltInThemePlays) {
  SdlAudio audio(dir_);
  ASSERT_TRUE(audio.open());
  audio.Preload();
  // The sound folder is empty, so the count is one chunk for each built-in clip.
  EXPECT_EQ(audio.chunkCount(), eng::SynthClipNames().size());
  // Asking does not wait for the theme to be made; it starts once it is.
  const Uint32 asked = SDL_GetTicks();
  audio.PlayMusic({"music", {"theme"}, 1});
  EXPECT_LT(SDL_GetTicks() - asked, 50u) << "the frame never waits for the music";
  // The state tells what was asked for and is Playing even before the mixer has the theme.
  EXPECT_EQ(audio.musicState(), eng::MusicState::Playing);
  // Update is what starts the theme once it is ready, so it must be called repeatedly here as a
  // game's frames would; the limit is 20 seconds.
  while (!Mix_PlayingMusic() && SDL_GetTicks() - asked < 20000) {
    audio.Update();
    SDL_Delay(10);
  }
  // Starts nothing new: it listens for 250 ms to the music already running.
  const Sound heard = Measure(Hear([] {}, 250));
  EXPECT_GT(heard.peak, 0.05);
  EXPECT_EQ(audio.musicState(), eng::MusicState::Playing);
  audio.StopAllMusic();
}

}  // namespace
