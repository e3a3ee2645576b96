/*
 * Keeps one seed per day in Redis and reads back a player's best run with its replay bytes.
 * SeedHex writes the form that ParseSeed accepts, and both DaySeed and DrawDaySeed read through
 * ParseSeed. Error replies to the commands sent here are thrown as RedisError by Check.
 */
#include "DailyStore.h"

#include <sodium.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "BoardStore.h"
#include "replay/Daily.h"

namespace board {
namespace {

void Check(const Reply& reply) {
  if (reply.IsError()) throw RedisError("redis: " + reply.str);
}

std::optional<std::uint64_t> ParseSeed(const Reply& reply) {
  Check(reply);
  // Sixteen digits is the width SeedHex pads to, so seed 255 is kept as 00000000000000ff; it also
  // fills 64 bits exactly, so strtoull cannot overflow.
  if (reply.IsNil() || reply.str.size() != 16) return std::nullopt;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(reply.str.c_str(), &end, 16);
  if (*end != '\0') return std::nullopt;
  return std::uint64_t(v);
}

}  // namespace

std::string SeedKey(const std::string& day) { return "bw:{" + replay::DailyBoardName(day) + "}:seed"; }

std::string SeedHex(std::uint64_t seed) {
  char text[24];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(seed));
  return text;
}

std::optional<std::uint64_t> DaySeed(Redis& redis, const std::string& day) {
  return ParseSeed(redis.Command({"GET", SeedKey(day)}));
}

std::uint64_t DrawDaySeed(Redis& redis, const std::string& day) {
  // sodium_init gives 1 when the library is already started, so only a negative result is a
  // failure and calling it on each draw is fine.
  if (sodium_init() < 0) throw std::runtime_error("libsodium does not start: no seed can be drawn");
  std::uint64_t drawn = 0;
  randombytes_buf(&drawn, sizeof drawn);
  const std::string key = SeedKey(day);
  // NX leaves an existing seed alone and answers nil, which Check lets pass. The GET must come
  // after the SET: it returns the seed that was kept, and a draw that lost is dropped.
  std::vector<Reply> r = redis.Pipeline({{"SET", key, SeedHex(drawn), "NX"}, {"GET", key}});
  Check(r[0]);
  if (std::optional<std::uint64_t> seed = ParseSeed(r[1])) return *seed;
  throw RedisError("redis: the seed of " + day + " reads back as '" + r[1].str + "'");
}

std::optional<KeptRun> BestRun(Redis& redis, const std::string& board, const std::string& player) {
  std::optional<BoardEntry> best = Best(redis, board, player);
  if (!best) return std::nullopt;
  Reply bytes = redis.Command({"HGET", ReplayKey(board), player});
  Check(bytes);
  // A ranked player with no stored bytes gives the same empty result as one who is not on the
  // board.
  if (bytes.IsNil()) return std::nullopt;
  KeptRun run;
  run.replay.assign(bytes.str.begin(), bytes.str.end());
  run.score = best->score;
  run.character = best->character;
  run.name = best->name;
  return run;
}

}  // namespace board
