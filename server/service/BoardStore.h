#pragma once
// The board's state in Redis: every read and write of a key goes through here.
//
// Keys ({...} is a Cluster hash tag: the keys of one board share a slot, so the one
// script that writes a verdict touches a single slot):
//   bw:submissions            stream of submitted runs; consumer group "verifiers"
//   bw:{B}:rank               sorted set, member = player id, score = EncodeRank(best, time)
//   bw:{B}:sub:<id>           hash of one submission's state: pending|verified|rejected,
//                             reason, score (kept 7 days)
//   bw:{B}:stats              hash: verified, rejected:<reason> counts
//   bw:player:<id>            hash: name (last verified), seen (unix ms)
//   bw:worker:<consumer>      hash: verified, busy-us (for throughput per worker)
//   bw:rate:<p|a>:<player or address>  rate-limit counters, expiring a window after their first hit
// Ties: a sorted-set score is a double (53 exact bits), so the best score takes the high
// 20 bits and the time it was submitted the low 33 bits, inverted, in tenths of a second
// since 2025-01-01: an equal score reached earlier ranks higher (within one tenth, Redis
// orders equal values by player id).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Redis.h"

namespace board {

inline constexpr const char* kStreamKey = "bw:submissions";
inline constexpr const char* kGroup = "verifiers";
inline constexpr std::int64_t kMaxScore = (std::int64_t(1) << 20) - 1;

double EncodeRank(std::int64_t score, std::int64_t unixMs);
std::int64_t DecodeScore(double rank);
std::int64_t DecodeUnixMs(double rank);

std::string RankKey(const std::string& board);
std::string SubmissionKey(const std::string& board, const std::string& id);
std::string StatsKey(const std::string& board);
std::string PlayerKey(const std::string& player);

struct BoardEntry {
  int rank = 0;  // 1 for the best
  std::string player;
  std::string name;
  std::int64_t score = 0;
  std::int64_t unixMs = 0;
};

struct SubmissionState {
  std::string state;  // pending, verified, rejected
  std::string reason;
  std::int64_t score = 0;
};

struct Verdict {
  std::string board, id, player, name;
  bool verified = false;
  std::string reason;  // the rejection word when not verified
  std::int64_t score = 0;
  std::int64_t unixMs = 0;
};

// Creates the consumer group (and the stream) when missing.
void EnsureGroup(Redis& redis);
// Adds a run to the stream and marks it pending; returns the submission id.
std::string Enqueue(Redis& redis, const std::string& board, const std::string& player, const std::string& name,
                    const std::vector<std::uint8_t>& replay);
// Writes a verdict once: a second call with the same board and id changes nothing.
// True when this call wrote it.
bool ApplyVerdict(Redis& redis, const Verdict& verdict);

std::vector<BoardEntry> Top(Redis& redis, const std::string& board, int count);
// The player's entry with up to `radius` entries above and below; empty when not on the board.
std::vector<BoardEntry> Around(Redis& redis, const std::string& board, const std::string& player, int radius);
std::optional<BoardEntry> Best(Redis& redis, const std::string& board, const std::string& player);
std::optional<SubmissionState> Submission(Redis& redis, const std::string& board, const std::string& id);
// field -> count of a board's stats hash.
std::vector<std::pair<std::string, long long>> Stats(Redis& redis, const std::string& board);

// Counts one hit in the current window; false when `limit` is passed.
bool UnderRateLimit(Redis& redis, const std::string& kind, const std::string& who, int limit, int windowSeconds);

}  // namespace board
