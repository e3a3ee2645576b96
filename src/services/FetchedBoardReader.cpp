#include "services/FetchedBoardReader.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace svc {
namespace {

// A top 100 of long names is well under this; past it the reply is no board of ours.
constexpr size_t kMaxReplyBytes = 256 * 1024;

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

FetchedBoardReader::FetchedBoardReader(std::string url, std::string playerId, std::string board, long timeoutMs,
                                       const MakeFetcher& make)
    : url_(std::move(url)), playerId_(std::move(playerId)), board_(std::move(board)), timeoutMs_(timeoutMs),
      topFetch_(make()), mineFetch_(make()) {
  if (!url_.empty() && url_.back() == '/') url_.pop_back();
}

void FetchedBoardReader::Refresh(int count) {
  if (state_ == State::Fetching) return;
  topResult_.reset();
  mineResult_.reset();
  topFetch_->Start(url_ + "/v1/boards/" + board_ + "/top?n=" + std::to_string(count), timeoutMs_, kMaxReplyBytes);
  mineFetch_->Start(url_ + "/v1/boards/" + board_ + "/players/" + playerId_, timeoutMs_, kMaxReplyBytes);
  state_ = State::Fetching;
}

void FetchedBoardReader::Poll() {
  if (state_ != State::Fetching) return;
  if (!topResult_) topResult_ = topFetch_->Poll();
  if (!mineResult_) mineResult_ = mineFetch_->Poll();
  if (topResult_ && mineResult_) Finish();
}

void FetchedBoardReader::Finish() {
  std::vector<LeaderboardEntry> top;
  if (!topResult_->ok || topResult_->status != 200 || !ParseTop(topResult_->body, top)) {
    const std::string why = !topResult_->ok               ? topResult_->error
                            : topResult_->status != 200 ? "HTTP status " + std::to_string(topResult_->status)
                                                        : "a reply that is no board";
    eng::Log::Warning("board: cannot read the global board (" + why + ")");
    state_ = State::Failed;
    return;
  }
  top_ = std::move(top);
  LeaderboardEntry me;
  mine_.reset();
  if (mineResult_->ok && mineResult_->status == 200 && ParsePlayer(mineResult_->body, me)) mine_ = me;
  state_ = State::Ready;
}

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

}  // namespace svc
