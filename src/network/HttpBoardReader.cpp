/*
 * Reads the global board's web service without blocking: the top entries with the player's own
 * place, the challenge of a day, and one run's replay. Refresh, FetchDaily and FetchReplay only
 * start transfers on the shared multi_. Poll has to be called repeatedly: it moves the bytes,
 * marks finished transfers and hands them to Finish, FinishDay or FinishReplay. Those drop the
 * handle, judge the outcome with Failure, parse the JSON and set the state to Ready or Failed. The
 * three kinds of request have separate states, so they can run side by side.
 */
#include "network/HttpBoardReader.h"

#include <curl/curl.h>
#include <sodium.h>

#include <algorithm>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "replay/Daily.h"

namespace svc {
namespace {

// A top 100 of long names, and a long run's replay in base64, are well under this; past
// it the reply is no board of ours.
constexpr size_t kMaxReplyBytes = 1024 * 1024;

size_t OnReply(char* data, size_t size, size_t count, void* self) {
  auto* reply = static_cast<std::string*>(self);
  if (reply->size() + size * count > kMaxReplyBytes) return 0;  // ends the transfer with an error
  reply->append(data, size * count);
  return size * count;
}

// Rank, name and score are required; character and player keep the entry's defaults when missing
// or of another type. A false result can leave out partly written.
bool ReadEntry(const nlohmann::json& e, LeaderboardEntry& out) {
  if (!e.is_object()) return false;
  auto rank = e.find("rank"), name = e.find("name"), score = e.find("score");
  if (rank == e.end() || !rank->is_number_integer() || name == e.end() || !name->is_string() || score == e.end() ||
      !score->is_number_integer())
    return false;
  // Clamping in 64 bits before the narrowing keeps a huge rank from wrapping: it becomes
  // 1073741824. A rank of -5 becomes 0, which the return line refuses.
  out.rank = int(std::clamp<std::int64_t>(rank->get<std::int64_t>(), 0, 1 << 30));
  out.playerName = name->get<std::string>();
  out.score = score->get<std::int64_t>();
  if (auto character = e.find("character"); character != e.end() && character->is_number_integer())
    out.character = int(std::clamp<std::int64_t>(character->get<std::int64_t>(), -1, 1 << 16));
  if (auto player = e.find("player"); player != e.end() && player->is_string()) out.player = player->get<std::string>();
  return out.rank > 0;
}

// The result points into doc, so it lasts only as long as doc does. Null stands for a missing key
// or a value that is not a string.
const std::string* Text(const nlohmann::json& doc, const char* key) {
  auto it = doc.find(key);
  return it != doc.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

std::int64_t Whole(const nlohmann::json& doc, const char* key) {
  auto it = doc.find(key);
  return it != doc.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

bool Flag(const nlohmann::json& doc, const char* key) {
  auto it = doc.find(key);
  return it != doc.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

HttpBoardReader::HttpBoardReader(std::string url, std::string playerId, std::string board, long timeoutMs)
    : url_(std::move(url)), playerId_(std::move(playerId)), board_(std::move(board)), timeoutMs_(timeoutMs) {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  if (!url_.empty() && url_.back() == '/') url_.pop_back();
}

HttpBoardReader::~HttpBoardReader() {
  Drop(topFetch_);
  Drop(mineFetch_);
  if (multi_) curl_multi_cleanup(multi_);
}

// Frees only the handle: reply, status and curlCode stay, so the Finish methods can drop a
// transfer first and read its outcome afterwards. The handle must leave multi_ before its cleanup,
// and the null makes a second call do nothing.
void HttpBoardReader::Drop(Transfer& t) {
  if (!t.easy) return;
  curl_multi_remove_handle(multi_, t.easy);
  curl_easy_cleanup(t.easy);
  t.easy = nullptr;
}

// The reset overwrites t.easy without freeing it, so a transfer that still holds a handle must go
// through Drop first. t must then stay at its address, because libcurl keeps a pointer to t.reply.
bool HttpBoardReader::Start(Transfer& t, const std::string& path) {
  t = Transfer{};
  t.easy = curl_easy_init();
  if (!t.easy) return false;
  const std::string address = url_ + path;
  curl_easy_setopt(t.easy, CURLOPT_URL, address.c_str());
  curl_easy_setopt(t.easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(t.easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(t.easy, CURLOPT_TIMEOUT_MS, timeoutMs_);
  curl_easy_setopt(t.easy, CURLOPT_USERAGENT, "Brinewick/" BRINEWICK_VERSION);
  curl_easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, &OnReply);
  curl_easy_setopt(t.easy, CURLOPT_WRITEDATA, &t.reply);
  if (curl_multi_add_handle(multi_, t.easy) != CURLM_OK) {
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
    return false;
  }
  return true;
}

void HttpBoardReader::Refresh(int count) {
  if (state_ == State::Fetching) return;
  if (!multi_) multi_ = curl_multi_init();
  // The two requests start as a pair: if the second cannot, the first is dropped too.
  const bool started = multi_ && Start(topFetch_, "/v1/boards/" + board_ + "/top?n=" + std::to_string(count)) &&
                       Start(mineFetch_, "/v1/boards/" + board_ + "/players/" + playerId_);
  if (!started) {
    Drop(topFetch_);
    Drop(mineFetch_);
    eng::Log::Warning("board: cannot start reading the global board");
    state_ = State::Failed;
    return;
  }
  state_ = State::Fetching;
}

void HttpBoardReader::Poll() {
  const bool days = std::any_of(days_.begin(), days_.end(), [](const auto& d) { return d.second.state == State::Fetching; });
  // With nothing fetching, multi_ may still be null, so this return has to come before
  // curl_multi_perform.
  if (state_ != State::Fetching && replayState_ != State::Fetching && !days) return;
  int running = 0;
  curl_multi_perform(multi_, &running);
  int left = 0;
  // Outcomes are copied into the transfers here and acted on after the loop, because removing a
  // handle invalidates the message libcurl returned for it.
  while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    std::vector<Transfer*> all = {&topFetch_, &mineFetch_, &replayFetch_};
    for (auto& [key, f] : days_) all.push_back(&f.transfer);
    for (Transfer* t : all)
      if (t->easy && t->easy == message->easy_handle) {
        t->curlCode = message->data.result;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &t->status);
        t->done = true;
      }
  }
  if (state_ == State::Fetching && topFetch_.done && mineFetch_.done) Finish();
  for (auto& [key, f] : days_)
    if (f.state == State::Fetching && f.transfer.done) FinishDay(key, f);
  if (replayState_ == State::Fetching && replayFetch_.done) FinishReplay();
}

// An empty text means success. The curl code comes first, since a transfer that broke off can
// still carry status 200. Start does not turn on redirects, so a 301 is a failure too.
std::string HttpBoardReader::Failure(const Transfer& t) {
  if (t.curlCode != CURLE_OK) return curl_easy_strerror(CURLcode(t.curlCode));
  if (t.status != 200) return "HTTP status " + std::to_string(t.status);
  return {};
}

// An empty day asks for today's challenge and is kept under the empty key. A text that is no day
// sends nothing, but its entry makes DailyState report Failed instead of Idle.
void HttpBoardReader::FetchDaily(const std::string& day) {
  DayFetch& f = days_[day];
  if (f.state == State::Fetching) return;
  if (!day.empty() && !replay::IsDayText(day)) {
    eng::Log::Warning("board: '" + eng::Log::Excerpt(day) + "' is no day to ask the board about");
    f.state = State::Failed;
    return;
  }
  if (!multi_) multi_ = curl_multi_init();
  if (!multi_ || !Start(f.transfer, day.empty() ? "/v1/daily" : "/v1/daily/" + day)) {
    Drop(f.transfer);
    eng::Log::Warning("board: cannot start asking for the daily challenge");
    f.state = State::Failed;
    return;
  }
  f.state = State::Fetching;
}

HttpBoardReader::State HttpBoardReader::DailyState(const std::string& day) const {
  auto it = days_.find(day);
  return it == days_.end() ? State::Idle : it->second.state;
}

std::optional<DailyInfo> HttpBoardReader::Daily(const std::string& day) const {
  auto it = days_.find(day);
  return it == days_.end() ? std::nullopt : it->second.info;
}

// The info is stored only after the checks pass, so a failed refresh leaves an earlier answer
// readable through Daily. A named day must match the reply: asked for 2027-03-01, an answer about
// 2027-02-28 fails. Under the empty key any valid day is accepted.
void HttpBoardReader::FinishDay(const std::string& key, DayFetch& f) {
  Drop(f.transfer);
  DailyInfo info;
  std::string why = Failure(f.transfer);
  if (why.empty() && !ParseDaily(f.transfer.reply, info)) why = "a reply that is no day's challenge";
  if (why.empty() && !key.empty() && info.day != key) why = "the answer is about " + info.day;
  if (!why.empty()) {
    eng::Log::Warning("board: no daily challenge from the board for " + (key.empty() ? std::string("today") : key) +
                      " (" + why + ")");
    f.state = State::Failed;
    return;
  }
  f.info = std::move(info);
  f.state = State::Ready;
}

// Refresh ignores calls while a fetch runs, so a fetch of another board is dropped first;
// otherwise its reply would be taken for the new board's. A running fetch of the same board goes
// on with the count it was started with.
bool HttpBoardReader::RefreshBoard(const std::string& board, int count) {
  if (state_ == State::Fetching && board != board_) {
    Drop(topFetch_);
    Drop(mineFetch_);
    state_ = State::Idle;
  }
  board_ = board;
  Refresh(count);
  return true;
}

void HttpBoardReader::FetchReplay(const std::string& board, const std::string& player) {
  if (replayState_ == State::Fetching) return;
  replayBytes_.clear();
  if (!multi_) multi_ = curl_multi_init();
  if (!multi_ || !Start(replayFetch_, "/v1/boards/" + board + "/players/" + player + "/replay")) {
    Drop(replayFetch_);
    eng::Log::Warning("board: cannot start fetching a run of " + board);
    replayState_ = State::Failed;
    return;
  }
  replayState_ = State::Fetching;
}

void HttpBoardReader::FinishReplay() {
  Drop(replayFetch_);
  std::string why = Failure(replayFetch_);
  if (why.empty() && !ParseReplay(replayFetch_.reply, replayBytes_)) why = "a reply that is no run";
  if (!why.empty()) {
    eng::Log::Warning("board: cannot fetch the run (" + why + ")");
    replayBytes_.clear();
    replayState_ = State::Failed;
    return;
  }
  replayState_ = State::Ready;
}

// Only the top list decides between Ready and Failed. If the player's own request fails, say with
// a 404, mine_ is empty and the state is still Ready. When the top list fails, top_ and mine_ keep
// their earlier values.
void HttpBoardReader::Finish() {
  Drop(topFetch_);
  Drop(mineFetch_);
  std::vector<LeaderboardEntry> top;
  std::string why = Failure(topFetch_);
  if (why.empty() && !ParseTop(topFetch_.reply, top)) why = "a reply that is no board";
  if (!why.empty()) {
    eng::Log::Warning("board: cannot read the global board (" + why + ")");
    state_ = State::Failed;
    return;
  }
  top_ = std::move(top);
  LeaderboardEntry me;
  mine_.reset();
  if (mineFetch_.curlCode == CURLE_OK && mineFetch_.status == 200 && ParsePlayer(mineFetch_.reply, me)) mine_ = me;
  state_ = State::Ready;
}

// One bad entry refuses the whole list and can leave out partly filled, which is why Finish passes
// a local vector and not top_. An empty array is a valid board.
bool HttpBoardReader::ParseTop(const std::string& body, std::vector<LeaderboardEntry>& out) {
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

bool HttpBoardReader::ParsePlayer(const std::string& body, LeaderboardEntry& out) {
  const nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
  return !doc.is_discarded() && ReadEntry(doc, out);
}

// Only day and seed are required. Missing times become 0, a missing open flag false, and a missing
// board name is built from the day. Yesterday's fields are reset first, so the early true returns
// leave no values from a previous use of out.
bool HttpBoardReader::ParseDaily(const std::string& body, DailyInfo& out) {
  const nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return false;
  const std::string* day = Text(doc, "day");
  const std::string* seed = Text(doc, "seed");
  const std::optional<std::uint64_t> parsed = seed ? replay::ParseSeedText(*seed) : std::nullopt;
  if (!day || !replay::IsDayText(*day) || !parsed) return false;
  out.seed = *parsed;
  out.day = *day;
  const std::string* board = Text(doc, "board");
  out.board = board ? *board : replay::DailyBoardName(*day);
  out.closesMs = Whole(doc, "closes");
  out.graceMs = Whole(doc, "grace_ms");
  out.nowMs = Whole(doc, "now");
  out.open = Flag(doc, "open");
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

bool HttpBoardReader::ParseReplay(const std::string& body, std::vector<std::uint8_t>& out) {
  const nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return false;
  const std::string* text = Text(doc, "replay");
  if (!text || text->empty()) return false;
  // Base64 turns four characters into at most three bytes, so a buffer as long as the text is
  // large enough, and length gives the real size. "AQID" gets 4 bytes, cut afterwards to 1, 2, 3.
  out.assign(text->size(), 0);
  size_t length = 0;
  if (sodium_base642bin(out.data(), out.size(), text->data(), text->size(), nullptr, &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0) {
    out.clear();
    return false;
  }
  out.resize(length);
  return true;
}

}  // namespace svc
