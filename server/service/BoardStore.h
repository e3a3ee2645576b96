#pragma once
// The board's state in Redis: every read and write of a key goes through here.
//
// Keys ({...} is a Cluster hash tag: the keys of one board share a slot, so the one
// script that writes a verdict touches a single slot):
//   bw:submissions            stream of submitted runs, shard 0; consumer group "verifiers"
//   bw:submissions:{k}        shard k of the stream (k >= 1): each its own slot, so on a
//                             cluster submissions spread over the masters
//   bw:shards                 the most shards any service has used (workers read them all)
//   bw:{B}:rank               sorted set, member = player id, score = EncodeRank(best, time)
//   bw:{B}:sub:<id>           hash of one submission's state: pending|verified|rejected,
//                             reason, score (kept 7 days)
//   bw:{B}:stats              hash: verified, rejected:<reason> counts
//   bw:{B}:run:<fingerprint>  hash of one run however often sent: player (who first sent
//                             it), sub (its submission), state, score, reason once judged;
//                             kept for good once verified, so a credited run is never
//                             credited again (RunInspector::Fingerprint)
//   bw:{B}:names              sorted set (all scores 0, read by lex): "<search key>\n<id>"
//                             of each player's last verified name on the board
//                             (NameSearchKey), for finding players by name in one slot
//   bw:{B}:named              hash: player id -> that player's member of bw:{B}:names
//   bw:{B}:char               hash: player id -> the character of the player's best on B
//   bw:{B}:replay             hash: player id -> the bytes of that best (daily boards only;
//                             served once the day's board has closed)
//   bw:{B}:taps:<score>:<n>   hash: player id -> "<time> <sub> <fingerprint> <rank value>
//                             <taps>" of the player's first verified run of that score and
//                             tap count on a daily board, against which later runs are
//                             checked for copies (DailyRules.h)
//   bw:{daily-D}:seed         the day's seed, 16 hex digits, drawn once (DailyStore)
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
#include <string_view>
#include <vector>

#include "Redis.h"

namespace board {

inline constexpr const char* kStreamKey = "bw:submissions";
inline constexpr const char* kGroup = "verifiers";
inline constexpr const char* kShardsKey = "bw:shards";
inline constexpr int kMaxShards = 64;

std::string StreamKey(int shard);
// A submission's id: its entry's id, and from shard 1 on "-<shard>" after it, as the
// shards' entry ids are each their own sequence and would meet.
std::string SubmissionId(const std::string& stream, const std::string& entry);
// Raises bw:shards to `shards` (never lowers it: entries may wait in the higher ones).
void AnnounceShards(Redis& redis, int shards);
// How many shards the workers read.
int Shards(Redis& redis);
inline constexpr std::int64_t kMaxScore = (std::int64_t(1) << 20) - 1;

double EncodeRank(std::int64_t score, std::int64_t unixMs);
std::int64_t DecodeScore(double rank);
std::int64_t DecodeUnixMs(double rank);

std::string RankKey(const std::string& board);
std::string SubmissionKey(const std::string& board, const std::string& id);
std::string StatsKey(const std::string& board);
std::string PlayerKey(const std::string& player);
std::string NamesKey(const std::string& board);
std::string NamedKey(const std::string& board);
std::string CharacterKey(const std::string& board);
std::string ReplayKey(const std::string& board);
std::string TapsKey(const std::string& board, std::int64_t score, std::size_t taps);

struct BoardEntry {
  int rank = 0;  // 1 for the best
  std::string player;
  std::string name;
  std::int64_t score = 0;
  std::int64_t unixMs = 0;
  int character = -1;  // of the best run; -1 when not known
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
  int character = -1;                // kept with a new best when known
  std::string_view replay{};         // kept with a new best (daily boards)
  std::vector<std::uint32_t> taps{}; // checked against the day's other runs (daily boards)
};

// Creates the consumer group (and the stream) of a shard when missing.
void EnsureGroup(Redis& redis, const std::string& stream = kStreamKey);
// Adds a run to the stream and marks it pending; returns the submission id.
std::string Enqueue(Redis& redis, const std::string& board, const std::string& player, const std::string& name,
                    const std::vector<std::uint8_t>& replay, const std::string& fingerprint = {}, int shards = 1);
std::string RunKey(const std::string& board, const std::string& fingerprint);

// A submission as the service takes it: a run already sent by the same player answers
// with its first submission (a retry after a 503 queues nothing new); one first sent by
// another player is Taken.
struct Submitted {
  enum class Kind { Queued, Again, Taken } kind = Kind::Queued;
  std::string id;
};
Submitted SubmitRun(Redis& redis, const std::string& board, const std::string& player, const std::string& name,
                    const std::vector<std::uint8_t>& replay, const std::string& fingerprint, int shards = 1);

// Writes a verdict once: a second call with the same board and id changes nothing.
// True when this call wrote it. With the run's fingerprint, a run already judged under
// another submission passes its verdict on instead. A verified run with taps is compared
// with the other players' runs of its score and tap count: the later-sent of two runs
// alike is rejected as "copied" (`copied` tells), should that be one credited before,
// it is taken back along with its player's best on the board.
bool ApplyVerdict(Redis& redis, const Verdict& verdict, const std::string& run = {}, bool* copied = nullptr);

std::vector<BoardEntry> Top(Redis& redis, const std::string& board, int count);
// The player's entry with up to `radius` entries above and below; empty when not on the board.
std::vector<BoardEntry> Around(Redis& redis, const std::string& board, const std::string& player, int radius);
std::optional<BoardEntry> Best(Redis& redis, const std::string& board, const std::string& player);
// Players whose name on the board starts with `name` (compared by NameSearchKey), best
// first, at most `limit`.
std::vector<BoardEntry> FindByName(Redis& redis, const std::string& board, const std::string& name, int limit);
// How many players have a verified run on the board.
long long PlayerCount(Redis& redis, const std::string& board);
std::optional<SubmissionState> Submission(Redis& redis, const std::string& board, const std::string& id);
// field -> count of a board's stats hash.
std::vector<std::pair<std::string, long long>> Stats(Redis& redis, const std::string& board);

// Counts one hit in the current window; false when `limit` is passed.
bool UnderRateLimit(Redis& redis, const std::string& kind, const std::string& who, int limit, int windowSeconds);

}  // namespace board
