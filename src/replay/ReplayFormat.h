#pragma once
// The replay file: our own compact binary form, little-endian throughout.
//
//   offset  size  what
//   0       4     magic "BWRP"
//   4       2     format version (kReplayFormatVersion)
//   6       4     body length N (bytes 10 .. 10+N)
//   10      N     body, below
//   10+N    4     CRC-32 (IEEE, as zlib's) of bytes 0 .. 10+N
//
// Body, in order:
//   str   simulation id            (str: u8 length, then that many bytes)
//   str   player: the board key of who played it, 64 lowercase hex, or empty (from
//         version 3; a version 2 file reads with no player)
//   str   day: a daily run's UTC day "YYYY-MM-DD", or empty (from version 4)
//   u64   the day's seed (from version 4; 0 with no day)
//   u32   boot seed
//   clock f64 time, f64 unscaledTime, f64 realtimeSinceStartup, f32 deltaTime,
//         f32 unscaledDeltaTime, f32 timeScale, f32 fixedDeltaTime, f32 maximumDeltaTime,
//         i64 frameCount, f64 fixed-step accumulator
//   4 x u32  the generator's state
//   game  i32 total coins, i32 best, i32 games played, i32 session runs, i32 character,
//         u8 flags (1 double coins, 2 taptic, 4 sound, 8 music), f32 spawn-interval step
//         in, i32 previous shark kind, f32 roar in, i32 turns since the character's sound
//   u8 count, then per remote value: str key, i32 value
//   i32 score; var death step
//   var tap count, then each tap's step as a var delta from the one before
//   var pause count, then per pause: var step delta, f64 realtime at resume
//   var second count (death step / 60), then per second: u32 bodies hash, u32 generator
//         hash, zvar score, zvar coins less the total coins the run started with
//         (zvar: a signed number zig-zagged into a var)
// (var: unsigned LEB128, at most 5 bytes.) A minute of play with a tap a second is about
// 60 bytes of taps and 600 of states on some 150 bytes of header.
//
// Version 2 carries the simulation id and the states, and no screen size: the run no
// longer depends on the window. Version 3 adds the player, version 4 the day. Version 1 files are refused
// with a line that says so.
//
// Anything else is refused with one line: a wrong magic or version, a length that does
// not match the file, a bad checksum, a count beyond what the bytes hold, steps that do
// not rise, bytes left over, or a file above kMaxReplayBytes.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "replay/Replay.h"

namespace replay {

inline constexpr uint16_t kReplayFormatVersion = 4;
// The oldest version still read.
inline constexpr uint16_t kOldestReplayFormatVersion = 2;
inline constexpr uint32_t kStepsPerSecond = 60;
inline constexpr size_t kMaxReplayBytes = 1 << 20;

std::vector<uint8_t> EncodeReplay(const Replay& r);

struct DecodeResult {
  std::optional<Replay> replay;
  std::string error;  // one line when refused
};
// The only way in from bytes: total over any input, never throws.
DecodeResult DecodeReplay(std::span<const uint8_t> bytes);

uint32_t Crc32(std::span<const uint8_t> bytes);

}  // namespace replay
