/*
 * Reads a remote leaderboard over HTTP without blocking. Refresh, FetchDaily and FetchReplay build
 * a URL and start a fetcher; Poll, called repeatedly, collects finished results and passes them to
 * Finish, FinishDay or FinishReplay, which check the status, parse the JSON and set the matching
 * state. The three kinds of request keep separate states, so one can fail while another is ready.
 * Replies are untrusted input: parsing throws nothing on malformed JSON, and fields are
 * type-checked before use.
 */
#include "services/FetchedBoardReader.h"

#include <sodium.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "replay/Daily.h"

namespace svc {
namespace {

// A top 100 of long names is well under this; past it the reply is no board of ours.
constexpr size_t kMaxReplyBytes = 256 * 1024;
// A long run's replay in base64.
constexpr size_t kMaxRunReplyBytes = 1024 * 1024;

// Rank, name and score are required; character and player are optional and leave the caller's
// defaults when absent or of another type. Returns false for an entry without a positive rank, by
// which time `out` has already been written.
bool ReadEntry(const nlohmann::json& e, LeaderboardEntry& out) {
  if (!e.is_object()) return false;
  auto rank = e.find("rank"), name = e.find("name"), score = e.find("score");
  if (rank == e.end() || !rank->is_number_integer() || name == e.end() || !name->is_string() || score == e.end() ||
      !score->is_number_integer())
    return false;
  // Clamped as 64 bits before narrowing, so a huge rank cannot wrap in the int. A rank of -3
  // becomes 0 and is refused by the return below.
  out.rank = int(std::clamp<std::int64_t>(rank->get<std::int64_t>(), 0, 1 << 30));
  out.playerName = name->get<std::string>();
  out.score = score->get<std::int64_t>();
  if (auto character = e.find("character"); character != e.end() && character->is_number_integer())
    out.character = int(std::clamp<std::int64_t>(character->get<std::int64_t>(), -1, 1 << 16));
  if (auto player = e.find("player"); player != e.end() && player->is_string()) out.player = player->get<std::string>();
  return out.rank > 0;
}

// Null when the key is missing or not a string. The pointer leads into `doc`, so it must not
// outlive it.
const std::string* Text(const nlohmann::json& doc, const char* key) {
  auto it = doc.find(key);
  return it != doc.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

// A missing key, a string or a fraction such as 1.5 reads as 0, so callers cannot tell those from
// a real 0.
std::int64_t Whole(const nlohmann::json& doc, const char* key) {
  auto it = doc.find(key);
  return it != doc.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

bool Flag(const nlohmann::json& doc, const char* key) {
  auto it = doc.find(key);
  return it != doc.end() && it->is_boolean() && it->get<bool>();
}

// The reason a finished request gave no answer; empty when it answered 200.
std::string Failure(const FetchResult& r) {
  // An HTTP error such as 404 is a completed exchange, so both the transport flag and the status
  // have to be right.
  if (r.ok && r.status == 200) return {};
  if (!r.ok && !r.error.empty()) return r.error;
  return "HTTP status " + std::to_string(r.status);
}

}  // namespace

// The two refresh fetchers are made here and reused; those for days and replays are made on first
// use from the kept factory.
FetchedBoardReader::FetchedBoardReader(std::string url, std::string playerId, std::string board, long timeoutMs,
                                       const MakeFetcher& make)
    : url_(std::move(url)), playerId_(std::move(playerId)), board_(std::move(board)), timeoutMs_(timeoutMs),
      make_(make), topFetch_(make()), mineFetch_(make()) {
  // The paths appended later begin with a slash; dropping this one avoids a double slash.
  if (!url_.empty() && url_.back() == '/') url_.pop_back();
}

// Does nothing while a refresh is running, so a different `count` is then ignored. The old results
// are cleared because Poll takes a filled one to mean that half has arrived. top_ and mine_ stay
// readable until Finish replaces them.
void FetchedBoardReader::Refresh(int count) {
  if (state_ == State::Fetching) return;
  topResult_.reset();
  mineResult_.reset();
  topFetch_->Start(url_ + "/v1/boards/" + board_ + "/top?n=" + std::to_string(count), timeoutMs_, kMaxReplyBytes);
  mineFetch_->Start(url_ + "/v1/boards/" + board_ + "/players/" + playerId_, timeoutMs_, kMaxReplyBytes);
  state_ = State::Fetching;
}

void FetchedBoardReader::Poll() {
  if (state_ == State::Fetching) {
    // The two replies may land on different frames. The first is held here and its fetcher is not
    // polled again while the other is awaited.
    if (!topResult_) topResult_ = topFetch_->Poll();
    if (!mineResult_) mineResult_ = mineFetch_->Poll();
    if (topResult_ && mineResult_) Finish();
  }
  // FinishDay changes only the entry it is given, never the map, so the loop's iterators stay
  // valid.
  for (auto& [key, f] : days_)
    if (f.state == State::Fetching)
      if (std::optional<FetchResult> result = f.fetcher->Poll()) FinishDay(key, f, *result);
  if (replayState_ == State::Fetching)
    if (std::optional<FetchResult> result = replayFetch_->Poll()) FinishReplay(*result);
}

// Needs both results. Only the top list decides success: when it fails, the previous top_ and
// mine_ are kept.
void FetchedBoardReader::Finish() {
  std::vector<LeaderboardEntry> top;
  std::string why = Failure(*topResult_);
  if (why.empty() && !ParseTop(topResult_->body, top)) why = "a reply that is no board";
  if (!why.empty()) {
    eng::Log::Warning("board: cannot read the global board (" + why + ")");
    state_ = State::Failed;
    return;
  }
  top_ = std::move(top);
  LeaderboardEntry me;
  mine_.reset();
  // A failed or unreadable player reply just leaves mine_ empty and the refresh still ends Ready.
  if (mineResult_->ok && mineResult_->status == 200 && ParsePlayer(mineResult_->body, me)) mine_ = me;
  state_ = State::Ready;
}

void FetchedBoardReader::FetchDaily(const std::string& day) {
  // Creates the entry even for a bad day, so DailyState then reports Failed rather than Idle.
  DayFetch& f = days_[day];
  if (f.state == State::Fetching) return;
  // The day becomes part of the URL path, so its form is checked first. An empty day skips the
  // check and asks for today.
  if (!day.empty() && !replay::IsDayText(day)) {
    eng::Log::Warning("board: '" + eng::Log::Excerpt(day) + "' is no day to ask the board about");
    f.state = State::Failed;
    return;
  }
  if (!f.fetcher) f.fetcher = make_();
  f.fetcher->Start(url_ + (day.empty() ? "/v1/daily" : "/v1/daily/" + day), timeoutMs_, kMaxReplyBytes);
  f.state = State::Fetching;
}

BoardReader::State FetchedBoardReader::DailyState(const std::string& day) const {
  auto it = days_.find(day);
  return it == days_.end() ? State::Idle : it->second.state;
}

std::optional<DailyInfo> FetchedBoardReader::Daily(const std::string& day) const {
  auto it = days_.find(day);
  return it == days_.end() ? std::nullopt : it->second.info;
}

void FetchedBoardReader::FinishDay(const std::string& key, DayFetch& f, const FetchResult& result) {
  DailyInfo info;
  std::string why = Failure(result);
  if (why.empty() && !ParseDaily(result.body, info)) why = "a reply that is no day's challenge";
  // Today's request accepts whichever day the service names; a request for a given day must be
  // answered with that same day.
  if (why.empty() && !key.empty() && info.day != key) why = "the answer is about " + info.day;
  if (!why.empty()) {
    eng::Log::Warning("board: no daily challenge from the board for " + (key.empty() ? std::string("today") : key) +
                      " (" + why + ")");
    // f.info is not touched, so Daily can still return an earlier answer while the state is
    // Failed.
    f.state = State::Failed;
    return;
  }
  f.info = std::move(info);
  f.state = State::Ready;
}

bool FetchedBoardReader::RefreshBoard(const std::string& board, int count) {
  // Refresh would return early during a fetch, so one for another board is cancelled and the state
  // reset first. A fetch for the same board is left to finish.
  if (state_ == State::Fetching && board != board_) {
    topFetch_->Cancel();
    mineFetch_->Cancel();
    state_ = State::Idle;
  }
  board_ = board;
  Refresh(count);
  return true;
}

// One replay at a time: a call during a fetch is ignored, even for another player. The old bytes
// go at once, so they cannot be taken for the new run.
void FetchedBoardReader::FetchReplay(const std::string& board, const std::string& player) {
  if (replayState_ == State::Fetching) return;
  replayBytes_.clear();
  if (!replayFetch_) replayFetch_ = make_();
  replayFetch_->Start(url_ + "/v1/boards/" + board + "/players/" + player + "/replay", timeoutMs_, kMaxRunReplyBytes);
  replayState_ = State::Fetching;
}

void FetchedBoardReader::FinishReplay(const FetchResult& result) {
  std::string why = Failure(result);
  if (why.empty() && !ParseReplay(result.body, replayBytes_)) why = "a reply that is no run";
  if (!why.empty()) {
    eng::Log::Warning("board: cannot fetch the run (" + why + ")");
    replayBytes_.clear();
    replayState_ = State::Failed;
    return;
  }
  replayState_ = State::Ready;
}

// One bad entry refuses the whole list and may leave `out` partly filled, which is why Finish
// parses into a local.
bool FetchedBoardReader::ParseTop(const std::string& body, std::vector<LeaderboardEntry>& out) {
  const nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return false;
  auto entries = doc.find("entries");
  if (entries == doc.end() || !entries->is_array()) return false;
  out.clear();
  for (const nlohmann::json& e : *entries) {
    LeaderboardEntry entry;
    if (!ReadEntry(e, entry)) return false;
    out.push_back(std::move(entry));
  }
  return true;
}

bool FetchedBoardReader::ParsePlayer(const std::string& body, LeaderboardEntry& out) {
  const nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
  return !doc.is_discarded() && ReadEntry(doc, out);
}

bool FetchedBoardReader::ParseDaily(const std::string& body, DailyInfo& out) {
  const nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return false;
  const std::string* day = Text(doc, "day");
  const std::string* seed = Text(doc, "seed");
  // The seed travels as text, not as a JSON number. `out` is written only after both day and seed
  // have proved valid.
  const std::optional<std::uint64_t> parsed = seed ? replay::ParseSeedText(*seed) : std::nullopt;
  if (!day || !replay::IsDayText(*day) || !parsed) return false;
  out.seed = *parsed;
  out.day = *day;
  const std::string* board = Text(doc, "board");
  // The service may leave out the board's name; it is then derived from the day.
  out.board = board ? *board : replay::DailyBoardName(*day);
  out.closesMs = Whole(doc, "closes");
  out.graceMs = Whole(doc, "grace_ms");
  out.nowMs = Whole(doc, "now");
  out.open = Flag(doc, "open");
  // Yesterday's part is optional. It is reset first so that the early returns below leave no
  // values from an earlier use of `out`.
  out.yesterday.clear();
  out.yesterdayOpen = false;
  out.yesterdayWinner.reset();
  auto y = doc.find("yesterday");
  if (y == doc.end() || !y->is_object()) return true;
  if (const std::string* yd = Text(*y, "day"); yd && replay::IsDayText(*yd)) out.yesterday = *yd;
  out.yesterdayOpen = Flag(*y, "open");
  auto w = y->find("winner");
  if (w == y->end() || !w->is_object()) return true;
  const std::string* player = Text(*w, "player");
  const std::string* name = Text(*w, "name");
  if (!player || player->size() != 64 || !name) return true;  // a winner we cannot name is no winner
  out.yesterdayWinner = DailyWinner{*player, *name, Whole(*w, "score"), int(Whole(*w, "character"))};
  return true;
}

bool FetchedBoardReader::ParseReplay(const std::string& body, std::vector<std::uint8_t>& out) {
  const nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return false;
  const std::string* text = Text(doc, "replay");
  if (!text || text->empty()) return false;
  // Base64 turns 4 characters into at most 3 bytes, so the text's own size is always room enough.
  // "AAECAwQ=" is 8 characters and decodes to 5 bytes, and the resize below trims the buffer to
  // that length.
  out.assign(text->size(), 0);
  size_t length = 0;
  // With no ignore list and no end pointer, the entire text must be valid padded base64; a stray
  // space or trailing character fails it.
  if (sodium_base642bin(out.data(), out.size(), text->data(), text->size(), nullptr, &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0) {
    out.clear();
    return false;
  }
  out.resize(length);
  return true;
}

}  // namespace svc
