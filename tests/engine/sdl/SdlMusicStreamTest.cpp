#include "engine/sdl/SdlMusicStream.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/SoundSynth.h"

namespace {

// Reads what is left in pieces of `piece` bytes: SDL_mixer reads headers and samples in
// all sizes, and a read may span the header's end.
std::vector<uint8_t> ReadAll(SDL_RWops* rw, size_t piece) {
  std::vector<uint8_t> out;
  std::vector<uint8_t> buf(piece);
  for (size_t n; (n = SDL_RWread(rw, buf.data(), 1, piece)) > 0;) out.insert(out.end(), buf.begin(), buf.begin() + long(n));
  return out;
}

TEST(SdlMusicStream, ReadsAsTheWavFileWouldInAnyPiecesAndAfterSeeks) {
  eng::Pcm pcm;
  pcm.channels = 2;
  for (int i = 0; i < 1001; ++i) pcm.samples.push_back(int16_t(i * 37 - 18000));
  const std::vector<uint8_t> wav = eng::EncodeWav(pcm);
  SDL_RWops* rw = eng::sdl::OpenWavStream(pcm);
  ASSERT_NE(rw, nullptr);
  EXPECT_EQ(SDL_RWsize(rw), Sint64(wav.size()));
  for (size_t piece : {1, 3, 40, 44, 45, 4096}) {
    ASSERT_EQ(SDL_RWseek(rw, 0, RW_SEEK_SET), 0);
    EXPECT_EQ(ReadAll(rw, piece), wav) << piece << "-byte reads";
  }
  // Whole items only: a read of 4-byte items near the end stops short rather than split one.
  ASSERT_EQ(SDL_RWseek(rw, -6, RW_SEEK_END), Sint64(wav.size() - 6));
  uint32_t items[4];
  EXPECT_EQ(SDL_RWread(rw, items, 4, 4), 1u);
  EXPECT_EQ(SDL_RWtell(rw), Sint64(wav.size() - 2));
  ASSERT_EQ(SDL_RWseek(rw, -100, RW_SEEK_CUR), Sint64(wav.size() - 102));
  EXPECT_EQ(ReadAll(rw, 7), std::vector<uint8_t>(wav.end() - 102, wav.end()));
  EXPECT_LT(SDL_RWseek(rw, -1, RW_SEEK_SET), 0);
  EXPECT_EQ(SDL_RWseek(rw, 10, RW_SEEK_END), Sint64(wav.size())) << "held at the end";
  EXPECT_EQ(SDL_RWread(rw, items, 1, 4), 0u);
  EXPECT_EQ(SDL_RWclose(rw), 0);
}

// A track read as the WAV file of its samples would be, wherever a read starts or ends.
TEST(SdlMusicStream, AStreamedTrackReadsAsTheWavFileOfTheWholeRender) {
  const eng::Pcm theme = *eng::SynthesizeTrack("theme");
  const std::vector<uint8_t> wav = eng::EncodeWav(theme);
  std::unique_ptr<eng::TrackStream> track = eng::StreamTrack("theme");
  SDL_RWops* rw = eng::sdl::OpenWavStream(*track);
  ASSERT_NE(rw, nullptr);
  EXPECT_EQ(SDL_RWsize(rw), Sint64(wav.size()));
  EXPECT_EQ(ReadAll(rw, 4093), wav);
  // Odd offsets, pieces across the header's end and across a stretch's.
  const Sint64 stretchEnd = Sint64(eng::kWavHeaderBytes + size_t(8 * 4 * 29400) * 4);
  for (Sint64 at : {Sint64(0), Sint64(41), stretchEnd - 3, Sint64(wav.size()) - 5}) {
    ASSERT_EQ(SDL_RWseek(rw, at, RW_SEEK_SET), at);
    std::vector<uint8_t> got(9);
    const size_t n = SDL_RWread(rw, got.data(), 1, got.size());
    got.resize(n);
    EXPECT_EQ(got, std::vector<uint8_t>(wav.begin() + at, wav.begin() + at + Sint64(n))) << at;
  }
  EXPECT_EQ(SDL_RWclose(rw), 0);
}

}  // namespace
