/*
 * Keeps the boards, submissions and names in Redis. SubmitRun claims a run by its fingerprint and
 * queues it through Enqueue on a stream; ApplyVerdict later records the outcome in one script that
 * updates the ranking, the counts and the states together. The ranking is a sorted set whose score
 * packs points and time into one number, written by EncodeRank and unpacked by the readers, which
 * then share ranks between ties and add names. Error replies are turned into RedisError, so
 * callers see a failure as an exception.
 */
#include "BoardStore.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "DailyRules.h"
#include "DisplayName.h"

namespace board {
namespace {

// Time takes the low 33 bits of a rank, in tenths of a second: 2^33 tenths are about 27 years from
// the epoch below. Redis keeps sorted-set scores as doubles, exact up to 2^53, which leaves 20
// bits for the points. Changing either constant makes the ranks already stored decode wrongly.
constexpr int kTimeBits = 33;
constexpr std::int64_t kTimeSpan = std::int64_t(1) << kTimeBits;
constexpr std::int64_t kEpochMs = 1735689600000;  // 2025-01-01T00:00:00Z
// Seven days, or 604800 seconds; used for submissions and for run claims that are not verified.
constexpr int kSubmissionTtlSeconds = 7 * 24 * 3600;

// KEYS: names, named. ARGV: player, member. Swaps the player's old name for the new one.
constexpr const char* kIndexNameScript = R"lua(
local old = redis.call('HGET', KEYS[2], ARGV[1])
if old then redis.call('ZREM', KEYS[1], old) end
redis.call('ZADD', KEYS[1], 0, ARGV[2])
redis.call('HSET', KEYS[2], ARGV[1], ARGV[2])
return 1
)lua";

// KEYS: rank, submission, stats, run, char, replay, taps. ARGV: player, verified(1/0),
// reason, score, rank value, ttl, has-run(1/0), character ('' none), replay ('' none),
// taps ('' no copy check), sent (unix ms), submission id, fingerprint, the board's key
// prefix "bw:{B}:", copy percent, step slack. The submission's state is the guard: only a
// pending (or unseen) one takes a verdict, so a run verified twice (a worker died after
// writing) counts once. A run already judged under another submission (a retry queued
// twice) gives its verdict to this one too, counting nothing. The copy check reads and
// writes the taps bucket in the same call, so two workers judging the original and its
// copy at once still see each other; the one sent later is the copy.
constexpr const char* kApplyScript = R"lua(
local state = redis.call('HGET', KEYS[2], 'state')
if state and state ~= 'pending' then return 0 end
if ARGV[7] == '1' then
  local judged = redis.call('HMGET', KEYS[4], 'state', 'score', 'reason')
  if judged[1] then
    redis.call('HSET', KEYS[2], 'state', judged[1], 'score', judged[2], 'reason', judged[3])
    redis.call('EXPIRE', KEYS[2], ARGV[6])
    return 0
  end
end
local verified, reason, copied = ARGV[2] == '1', ARGV[3], false
local function steps(text)
  local out = {}
  for t in string.gmatch(text, '%d+') do out[#out + 1] = tonumber(t) end
  return out
end
local function alike(a, b)
  local same = 0
  for i = 1, #a do
    if b[i] and math.abs(a[i] - b[i]) <= tonumber(ARGV[16]) then same = same + 1 end
  end
  return same * 100 >= #a * tonumber(ARGV[15])
end
-- A copy credited before its original was judged: its verdict and its best taken back.
local function takeBack(player, entry)
  local sub, fp, value = entry[2], entry[3], entry[4]
  redis.call('HSET', ARGV[14] .. 'sub:' .. sub, 'state', 'rejected', 'reason', 'copied')
  if fp ~= '-' then
    redis.call('HSET', ARGV[14] .. 'run:' .. fp, 'state', 'rejected', 'reason', 'copied')
    redis.call('EXPIRE', ARGV[14] .. 'run:' .. fp, ARGV[6])
  end
  redis.call('HINCRBY', KEYS[3], 'verified', -1)
  redis.call('HINCRBY', KEYS[3], 'rejected:copied', 1)
  redis.call('HDEL', KEYS[7], player)
  local held = redis.call('ZSCORE', KEYS[1], player)
  if held and tonumber(held) == tonumber(value) then
    redis.call('ZREM', KEYS[1], player)
    redis.call('HDEL', KEYS[5], player)
    redis.call('HDEL', KEYS[6], player)
  end
end
if verified and ARGV[10] ~= '' then
  local mine = steps(ARGV[10])
  local others = redis.call('HGETALL', KEYS[7])
  for i = 1, #others, 2 do
    if others[i] ~= ARGV[1] then
      local entry = {string.match(others[i + 1], '^(%d+) (%S+) (%S+) (%S+) (.*)$')}
      if entry[5] and alike(mine, steps(entry[5])) then
        if tonumber(entry[1]) <= tonumber(ARGV[11]) then
          verified, reason, copied = false, 'copied', true
          break
        end
        takeBack(others[i], entry)
      end
    end
  end
end
if verified then
  local old = redis.call('ZSCORE', KEYS[1], ARGV[1])
  if (not old) or tonumber(ARGV[5]) > tonumber(old) then
    redis.call('ZADD', KEYS[1], ARGV[5], ARGV[1])
    if ARGV[8] ~= '' then redis.call('HSET', KEYS[5], ARGV[1], ARGV[8]) end
    if ARGV[9] ~= '' then redis.call('HSET', KEYS[6], ARGV[1], ARGV[9]) end
  end
  if ARGV[10] ~= '' and redis.call('HEXISTS', KEYS[7], ARGV[1]) == 0 then
    redis.call('HSET', KEYS[7], ARGV[1], ARGV[11] .. ' ' .. ARGV[12] .. ' ' .. ARGV[13] .. ' ' .. ARGV[5] .. ' ' .. ARGV[10])
  end
  redis.call('HINCRBY', KEYS[3], 'verified', 1)
  redis.call('HSET', KEYS[2], 'state', 'verified', 'reason', '', 'score', ARGV[4])
else
  redis.call('HINCRBY', KEYS[3], 'rejected:' .. reason, 1)
  redis.call('HSET', KEYS[2], 'state', 'rejected', 'reason', reason, 'score', ARGV[4])
end
redis.call('EXPIRE', KEYS[2], ARGV[6])
if ARGV[7] == '1' then
  local judged = verified and 'verified' or 'rejected'
  redis.call('HSET', KEYS[4], 'state', judged, 'score', ARGV[4], 'reason', reason)
  if verified then redis.call('PERSIST', KEYS[4]) else redis.call('EXPIRE', KEYS[4], ARGV[6]) end
end
return copied and 2 or 1
)lua";

// The plain system clock, without the offset the service adds for its daily times.
std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Redis reports a refused command as a reply, so one that is not checked would pass for data.
void Check(const Reply& reply) {
  if (reply.IsError()) throw RedisError("redis: " + reply.str);
}

// Text that is not a number, or one too big, gives 0; Shards relies on this when its key is
// missing.
std::int64_t ToInt(const std::string& text) {
  try {
    return std::stoll(text);
  } catch (...) {
    return 0;
  }
}

// Fills in names of entries from their player hashes and their characters from the
// board's, in one round trip.
void AddNames(Redis& redis, const std::string& board, std::vector<BoardEntry>& entries) {
  // HMGET without a field is an error, so an empty list must not get that far.
  if (entries.empty()) return;
  std::vector<std::string> keys;
  // The commands below hold string_views, so all keys are built first: a vector that grew later
  // would move its strings and leave the views dangling. `characters` and the entries must
  // likewise stay put until the pipeline has run.
  for (const auto& e : entries) keys.push_back(PlayerKey(e.player));
  const std::string characters = CharacterKey(board);
  std::vector<std::vector<std::string_view>> commands;
  for (const auto& k : keys) commands.push_back({"HGET", k, "name"});
  std::vector<std::string_view> chars = {"HMGET", characters};
  for (const auto& e : entries) chars.push_back(e.player);
  commands.push_back(chars);
  // Replies come in the order sent: for three entries, 0 to 2 are the names and 3 is the list of
  // characters.
  std::vector<Reply> names = redis.Pipeline(commands);
  // An error (a redirection not followed) is no name: it must never show as one.
  for (const auto& r : names) Check(r);
  const std::vector<Reply>& known = names.back().elements;
  for (size_t i = 0; i < entries.size(); ++i) {
    entries[i].name = names[i].str;
    // A player without a recorded character keeps the entry's default.
    if (i < known.size() && !known[i].IsNil()) entries[i].character = int(ToInt(known[i].str));
  }
}

// The reply alternates member and score, so a pair starts at each even index: with firstRank 1,
// index 4 is rank 3. These are positions only; ShareTiedRanks corrects them for ties.
std::vector<BoardEntry> RangeFrom(const Reply& reply, int firstRank) {
  Check(reply);
  std::vector<BoardEntry> out;
  for (size_t i = 0; i + 1 < reply.elements.size(); i += 2) {
    BoardEntry e;
    e.rank = firstRank + int(i / 2);
    e.player = reply.elements[i].str;
    const double rank = std::strtod(reply.elements[i + 1].str.c_str(), nullptr);
    e.score = DecodeScore(rank);
    e.unixMs = DecodeUnixMs(rank);
    out.push_back(std::move(e));
  }
  return out;
}

// Players above a score: those whose best is higher, whatever its time.
long long PlayersAbove(Redis& redis, const std::string& key, std::int64_t score) {
  char from[32];
  // The lowest rank value a score one higher can have, so counting from it inclusively skips
  // everyone with an equal score. For score 4 it is 5 * 2^33 = 42949672960. "%.0f" prints every
  // digit, with no exponent to lose precision.
  std::snprintf(from, sizeof from, "%.0f", double((score + 1) * kTimeSpan));
  Reply r = redis.Command({"ZCOUNT", key, from, "+inf"});
  Check(r);
  return r.integer;
}

// Standard competition ranking: equal scores share a rank (1, 2, 2, 4). The entries are in
// board order from the set's position `firstRank`; only the first may tie with some above.
void ShareTiedRanks(Redis& redis, const std::string& key, std::vector<BoardEntry>& entries) {
  // Only the first entry costs a query. Scores 80, 80, 70 from position 3, with one more 80 at
  // position 2 and a 90 on top, start as 3, 4, 5: the first becomes 2, the second copies it and
  // the third keeps 5.
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i > 0 && entries[i].score == entries[i - 1].score)
      entries[i].rank = entries[i - 1].rank;
    else if (i == 0)
      entries[i].rank = int(PlayersAbove(redis, key, entries[i].score)) + 1;
  }
}

}  // namespace

// Time is stored reversed, so among equal scores the earlier run has the larger value and stands
// higher. Score 5 one second after the epoch is 10 tenths: 5 * 2^33 + (2^33 - 1 - 10) =
// 51539607541. Both parts are clamped so that neither can spill into the other's bits.
double EncodeRank(std::int64_t score, std::int64_t unixMs) {
  const std::int64_t tenths = std::clamp<std::int64_t>((unixMs - kEpochMs) / 100, 0, kTimeSpan - 1);
  return double(std::clamp<std::int64_t>(score, 0, kMaxScore) * kTimeSpan + (kTimeSpan - 1 - tenths));
}

// The shift drops the time: 51539607541 gives back 5.
std::int64_t DecodeScore(double rank) { return std::int64_t(rank) >> kTimeBits; }

// Undoes the reversal, to the tenth of a second: a run 1234 ms after the epoch comes back as 1200
// ms after it.
std::int64_t DecodeUnixMs(double rank) {
  const std::int64_t tenths = kTimeSpan - 1 - (std::int64_t(rank) & (kTimeSpan - 1));
  return kEpochMs + tenths * 100;
}

// The braces are a cluster hash tag: only the board's name is hashed, so all its keys share a
// slot, as a script over several keys requires. The verdict script also builds submission and run
// keys itself from the prefix "bw:{B}:" with "sub:" and "run:", so a change to those names must be
// made in both places.
std::string RankKey(const std::string& board) { return "bw:{" + board + "}:rank"; }
std::string SubmissionKey(const std::string& board, const std::string& id) {
  return "bw:{" + board + "}:sub:" + id;
}
std::string StatsKey(const std::string& board) { return "bw:{" + board + "}:stats"; }
// Carries no board, so a player has one name across all boards, and the key may lie in another
// slot than theirs.
std::string PlayerKey(const std::string& player) { return "bw:player:" + player; }
std::string NamesKey(const std::string& board) { return "bw:{" + board + "}:names"; }
std::string NamedKey(const std::string& board) { return "bw:{" + board + "}:named"; }
std::string CharacterKey(const std::string& board) { return "bw:{" + board + "}:char"; }
std::string ReplayKey(const std::string& board) { return "bw:{" + board + "}:replay"; }
// The bucket for the copy check: runs are compared only with others of the same score and the same
// number of steps.
std::string TapsKey(const std::string& board, std::int64_t score, std::size_t taps) {
  return "bw:{" + board + "}:taps:" + std::to_string(score) + ":" + std::to_string(taps);
}
std::string RunKey(const std::string& board, const std::string& fingerprint) {
  return "bw:{" + board + "}:run:" + fingerprint;
}

std::string StreamKey(int shard) {
  // Shard 0 keeps the plain name. Others carry their number as a hash tag, such as ":{3}", which
  // lets a cluster place them in different slots.
  return shard == 0 ? std::string(kStreamKey) : std::string(kStreamKey) + ":{" + std::to_string(shard) + "}";
}

std::string SubmissionId(const std::string& stream, const std::string& entry) {
  const size_t open = stream.find('{');
  if (open == std::string::npos) return entry;
  // Entry ids are unique only within a stream, so the shard is added: entry "1700-0" of a stream
  // ending in "{3}" becomes "1700-0-3". The length leaves out both braces and relies on the
  // closing one being the last character.
  return entry + "-" + stream.substr(open + 1, stream.size() - open - 2);
}

void AnnounceShards(Redis& redis, int shards) {
  // The number only ever grows, so a server set to fewer shards cannot hide streams that may still
  // hold runs. Reading and writing in one script keeps two starting servers from undoing each
  // other.
  Check(redis.Command({"EVAL",
                       "if tonumber(redis.call('GET', KEYS[1]) or '1') < tonumber(ARGV[1]) then "
                       "redis.call('SET', KEYS[1], ARGV[1]) end return 1",
                       "1", kShardsKey, std::to_string(shards)}));
}

int Shards(Redis& redis) {
  Reply r = redis.Command({"GET", kShardsKey});
  Check(r);
  // A missing key reads as 0 and becomes 1, the unsharded stream.
  return std::clamp(int(ToInt(r.str)), 1, kMaxShards);
}

void EnsureGroup(Redis& redis, const std::string& stream) {
  // Starting at "0" gives the group the entries queued before it existed, and MKSTREAM creates a
  // stream nobody has written to yet. BUSYGROUP means the group is already there, so calling this
  // again does no harm.
  Reply r = redis.Command({"XGROUP", "CREATE", stream, kGroup, "0", "MKSTREAM"});
  if (r.IsError() && r.str.rfind("BUSYGROUP", 0) != 0) throw RedisError("redis: " + r.str);
}

std::string Enqueue(Redis& redis, const std::string& board, const std::string& player, const std::string& name,
                    const std::vector<std::uint8_t>& replay, const std::string& fingerprint, int shards) {
  const std::string_view bytes(reinterpret_cast<const char*>(replay.data()), replay.size());
  // A run's shard follows from its fingerprint: a retry lands where the first try did.
  const int shard = shards > 1 ? KeySlot(fingerprint.empty() ? std::to_string(NowMs()) : fingerprint) % shards : 0;
  const std::string stream = StreamKey(shard);
  // The entry goes in before the submission's state is written, since its id is what names the
  // submission; a worker may therefore see it first.
  Reply added = redis.Command(
      {"XADD", stream, "*", "board", board, "player", player, "name", name, "run", fingerprint, "replay", bytes});
  Check(added);
  const std::string id = SubmissionId(stream, added.str);
  const std::string key = SubmissionKey(board, id);
  const std::string ttl = std::to_string(kSubmissionTtlSeconds);
  // HSETNX: a worker that was quicker than this line has already written the verdict.
  std::vector<Reply> marked = redis.Pipeline({{"HSETNX", key, "state", "pending"}, {"EXPIRE", key, ttl}});
  for (const auto& r : marked) Check(r);
  return id;
}

// The claim on the run's key decides who owns it. HSETNX lets one player win when two send the
// same run at once, and the HMGET behind it shows every caller the winner.
Submitted SubmitRun(Redis& redis, const std::string& board, const std::string& player, const std::string& name,
                    const std::vector<std::uint8_t>& replay, const std::string& fingerprint, int shards) {
  const std::string key = RunKey(board, fingerprint);
  const std::string ttl = std::to_string(kSubmissionTtlSeconds);
  std::vector<Reply> claim = redis.Pipeline({{"HSETNX", key, "player", player}, {"HMGET", key, "player", "sub"}});
  for (const auto& r : claim) Check(r);
  // 0 means the player field was already there, so the run was claimed before now.
  if (claim[0].integer == 0) {
    const Reply& held = claim[1];
    if (held.elements.size() == 2 && held.elements[0].str != player) return {Submitted::Kind::Taken, {}};
    // Sent before by this player: its submission, unless the first try died before queueing.
    if (held.elements.size() == 2 && !held.elements[1].IsNil()) return {Submitted::Kind::Again, held.elements[1].str};
  } else {
    // Only a new claim gets this expiry. The verdict script later lifts it for a verified run, so
    // that run stays claimed for good, and renews it for a rejected one.
    Check(redis.Command({"EXPIRE", key, ttl}));
  }
  const std::string id = Enqueue(redis, board, player, name, replay, fingerprint, shards);
  // If two retries both queued the run, the first id stays and later repeats are pointed to it.
  // The extra submission still gets its verdict, as the script copies it from the run's key.
  Check(redis.Command({"HSETNX", key, "sub", id}));
  return {Submitted::Kind::Queued, id};
}

// Returns false when the verdict changed nothing new: the submission was already judged, or took
// over the verdict of an earlier one. `copied` tells whether a verified run was turned into a
// rejection by the copy check.
bool ApplyVerdict(Redis& redis, const Verdict& v, const std::string& runFingerprint, bool* copied) {
  const std::string rank = RankKey(v.board), sub = SubmissionKey(v.board, v.id), stats = StatsKey(v.board);
  const std::string run = RunKey(v.board, runFingerprint);
  char value[32];
  std::snprintf(value, sizeof value, "%.0f", EncodeRank(v.score, v.unixMs));
  const std::string score = std::to_string(v.score), ttl = std::to_string(kSubmissionTtlSeconds);
  std::string taps;
  // Joins the steps with commas, 3 and 5 as "3,5". An empty list gives an empty text, which
  // switches the copy check off in the script.
  for (std::uint32_t step : v.taps) taps += (taps.empty() ? "" : ",") + std::to_string(step);
  const std::string character = v.character >= 0 ? std::to_string(v.character) : std::string();
  // Seven keys, then sixteen arguments, all read by position in the script, so an added one
  // belongs at the end. The fingerprint is sent as "-" when empty because the script stores it in
  // a line of fields split by spaces, and an empty field would stop that line from matching when
  // it is read back.
  Reply r = redis.Command({"EVAL", kApplyScript, "7", rank, sub, stats, run, CharacterKey(v.board),
                           ReplayKey(v.board), TapsKey(v.board, v.score, v.taps.size()), v.player,
                           v.verified ? "1" : "0", v.reason, score, value, ttl, runFingerprint.empty() ? "0" : "1",
                           character, v.replay, taps, std::to_string(v.unixMs), v.id,
                           runFingerprint.empty() ? "-" : runFingerprint, "bw:{" + v.board + "}:",
                           std::to_string(kCopyPercent), std::to_string(kCopyStepSlack)});
  Check(r);
  if (copied) *copied = r.integer == 2;
  // The name is published only for a run that really counted: result 2, a copy, and 0 are both
  // left out. It is written after the script because the player's key may lie in another cluster
  // slot.
  if (r.integer == 1 && v.verified) {
    const std::string seen = std::to_string(NowMs());
    Check(redis.Command({"HSET", PlayerKey(v.player), "name", v.name, "seen", seen}));
    // The search key comes first so that members sort by name. The player's id after the newline
    // keeps players of the same name apart and is what FindByName reads back.
    Check(redis.Command({"EVAL", kIndexNameScript, "2", NamesKey(v.board), NamedKey(v.board), v.player,
                         NameSearchKey(v.name) + "\n" + v.player}));
  }
  return r.integer != 0;
}

std::vector<BoardEntry> FindByName(Redis& redis, const std::string& board, const std::string& name, int limit) {
  // The same folding as when the name was indexed; the two must agree or nothing is found.
  const std::string key = NameSearchKey(name);
  // Every member starting with the key lies between "[key" and "[key" followed by 0xFF,
  // a byte UTF-8 never holds.
  Reply r = redis.Command({"ZRANGEBYLEX", NamesKey(board), "[" + key, "[" + key + "\xFF", "LIMIT", "0",
                           std::to_string(limit)});
  Check(r);
  std::vector<BoardEntry> out;
  for (const auto& member : r.elements) {
    // The last newline is the separator, since the id behind it holds none.
    const size_t cut = member.str.rfind('\n');
    if (cut == std::string::npos) continue;
    // A player can be in the name index without a rank, as when the script took back a copied
    // best; such a match is dropped. Each match costs its own round trips, so the limit bounds
    // them.
    if (auto best = Best(redis, board, member.str.substr(cut + 1))) out.push_back(std::move(*best));
  }
  // Orders only the matches already fetched: the limit above picked them by name order, not by
  // score.
  std::sort(out.begin(), out.end(), [](const BoardEntry& a, const BoardEntry& b) {
    return a.score != b.score ? a.score > b.score : a.unixMs < b.unixMs;
  });
  return out;
}

long long PlayerCount(Redis& redis, const std::string& board) {
  Reply r = redis.Command({"ZCARD", RankKey(board)});
  Check(r);
  return r.integer;
}

std::vector<BoardEntry> Top(Redis& redis, const std::string& board, int count) {
  std::vector<BoardEntry> out =
      RangeFrom(redis.Command({"ZREVRANGE", RankKey(board), "0", std::to_string(count - 1), "WITHSCORES"}), 1);
  ShareTiedRanks(redis, RankKey(board), out);
  AddNames(redis, board, out);
  return out;
}

std::vector<BoardEntry> Around(Redis& redis, const std::string& board, const std::string& player, int radius) {
  Reply rank = redis.Command({"ZREVRANK", RankKey(board), player});
  Check(rank);
  if (rank.IsNil()) return {};
  // A negative start would count from the end of the set, so it stops at 0: for position 2 and
  // radius 5 the range is 0 to 7. An end past the last member is simply cut short by Redis.
  const long long first = std::max(0LL, rank.integer - radius);
  std::vector<BoardEntry> out = RangeFrom(redis.Command({"ZREVRANGE", RankKey(board), std::to_string(first),
                                                         std::to_string(rank.integer + radius), "WITHSCORES"}),
                                          int(first) + 1);
  ShareTiedRanks(redis, RankKey(board), out);
  AddNames(redis, board, out);
  return out;
}

std::optional<BoardEntry> Best(Redis& redis, const std::string& board, const std::string& player) {
  const std::string key = RankKey(board);
  // ZREVRANK and ZSCORE go in one round trip; if either is nil the player is not on the board.
  std::vector<Reply> r = redis.Pipeline({{"ZREVRANK", key, player}, {"ZSCORE", key, player}});
  Check(r[0]);
  Check(r[1]);
  if (r[0].IsNil() || r[1].IsNil()) return std::nullopt;
  BoardEntry e;
  e.rank = int(r[0].integer) + 1;
  e.player = player;
  const double value = std::strtod(r[1].str.c_str(), nullptr);
  e.score = DecodeScore(value);
  e.unixMs = DecodeUnixMs(value);
  // Counted by score rather than by position, so a tied player sees the same rank here as in Top
  // and Around.
  e.rank = int(PlayersAbove(redis, key, e.score)) + 1;
  std::vector<BoardEntry> one{e};
  AddNames(redis, board, one);
  return one.front();
}

std::optional<SubmissionState> Submission(Redis& redis, const std::string& board, const std::string& id) {
  Reply r = redis.Command({"HGETALL", SubmissionKey(board, id)});
  Check(r);
  // Redis answers a missing hash with an empty list, so an unknown and an expired submission look
  // the same.
  if (r.elements.empty()) return std::nullopt;
  SubmissionState s;
  for (size_t i = 0; i + 1 < r.elements.size(); i += 2) {
    const std::string& field = r.elements[i].str;
    const std::string& value = r.elements[i + 1].str;
    if (field == "state") s.state = value;
    if (field == "reason") s.reason = value;
    if (field == "score") s.score = ToInt(value);
  }
  return s;
}

std::vector<std::pair<std::string, long long>> Stats(Redis& redis, const std::string& board) {
  Reply r = redis.Command({"HGETALL", StatsKey(board)});
  Check(r);
  std::vector<std::pair<std::string, long long>> out;
  // Field names are passed on as stored, "verified" or "rejected:" with the reason, and the caller
  // splits them.
  for (size_t i = 0; i + 1 < r.elements.size(); i += 2) out.emplace_back(r.elements[i].str, ToInt(r.elements[i + 1].str));
  return out;
}

bool UnderRateLimit(Redis& redis, const std::string& kind, const std::string& who, int limit, int windowSeconds) {
  // Without a limit nothing is counted and Redis is not asked.
  if (limit <= 0) return true;
  // The window starts at a key's first hit (EXPIRE NX), so it never splits a burst in two.
  const std::string key = "bw:rate:" + kind + ":" + who;
  std::vector<Reply> r =
      redis.Pipeline({{"INCR", key}, {"EXPIRE", key, std::to_string(std::max(1, windowSeconds)), "NX"}});
  Check(r[0]);
  // INCR returns the count including this hit: with a limit of 30 the 30th passes and the 31st
  // does not. Refused hits still count but do not lengthen the window.
  return r[0].integer <= limit;
}

}  // namespace board
