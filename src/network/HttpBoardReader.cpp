#include "network/HttpBoardReader.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace svc {
namespace {

// A top 100 of long names is well under this; past it the reply is no board of ours.
constexpr size_t kMaxReplyBytes = 256 * 1024;

size_t OnReply(char* data, size_t size, size_t count, void* self) {
  auto* reply = static_cast<std::string*>(self);
  if (reply->size() + size * count > kMaxReplyBytes) return 0;  // ends the transfer with an error
  reply->append(data, size * count);
  return size * count;
}

bool ReadEntry(const nlohmann::json& e, LeaderboardEntry& out) {
  if (!e.is_object()) return false;
  auto rank = e.find("rank"), name = e.find("name"), score = e.find("score");
  if (rank == e.end() || !rank->is_number_integer() || name == e.end() || !name->is_string() || score == e.end() ||
      !score->is_number_integer())
    return false;
  out.rank = int(std::clamp<std::int64_t>(rank->get<std::int64_t>(), 0, 1 << 30));
  out.playerName = name->get<std::string>();
  out.score = score->get<std::int64_t>();
  return out.rank > 0;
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

void HttpBoardReader::Drop(Transfer& t) {
  if (!t.easy) return;
  curl_multi_remove_handle(multi_, t.easy);
  curl_easy_cleanup(t.easy);
  t.easy = nullptr;
}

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
  if (state_ != State::Fetching) return;
  int running = 0;
  curl_multi_perform(multi_, &running);
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    for (Transfer* t : {&topFetch_, &mineFetch_})
      if (t->easy == message->easy_handle) {
        t->curlCode = message->data.result;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &t->status);
        t->done = true;
      }
  }
  if (topFetch_.done && mineFetch_.done) Finish();
}

void HttpBoardReader::Finish() {
  Drop(topFetch_);
  Drop(mineFetch_);
  std::vector<LeaderboardEntry> top;
  if (topFetch_.curlCode != CURLE_OK || topFetch_.status != 200 || !ParseTop(topFetch_.reply, top)) {
    const std::string why = topFetch_.curlCode != CURLE_OK ? curl_easy_strerror(CURLcode(topFetch_.curlCode))
                            : topFetch_.status != 200  ? "HTTP status " + std::to_string(topFetch_.status)
                                                       : "a reply that is no board";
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

}  // namespace svc
