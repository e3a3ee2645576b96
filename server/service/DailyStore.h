#pragma once
// The daily challenge's own keys: each day's seed, and a day's best runs as published once
// its board has closed. Every key of a day's board carries its hash tag {daily-D}, so a
// cluster keeps the day in one slot beside the board's other keys (BoardStore.h).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Redis.h"

namespace board {

std::string SeedKey(const std::string& day);
// The day's seed when it has been drawn.
std::optional<std::uint64_t> DaySeed(Redis& redis, const std::string& day);
// The day's seed, drawn here (libsodium) unless a service drew it first: SET NX, so every
// service answers the one the first drew.
std::uint64_t DrawDaySeed(Redis& redis, const std::string& day);
std::string SeedHex(std::uint64_t seed);

// A player's best run on a day's board, as kept with its verdict.
struct KeptRun {
  std::vector<std::uint8_t> replay;
  std::int64_t score = 0;
  int character = -1;
  std::string name;
};
std::optional<KeptRun> BestRun(Redis& redis, const std::string& board, const std::string& player);

}  // namespace board
