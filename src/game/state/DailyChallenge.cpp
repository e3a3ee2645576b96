/*
 * Runs the daily mode: picks the day, learns its seed from the board and fetches a closed day's
 * winning run as a ghost. Enter asks the reader and notes the request in asked_; OnAnimate polls
 * those requests, storing answers in known_ and the cache file and moving the ghost chase on. When
 * a run starts, TakeRunStart uses the board's seed if known and the date's otherwise, and
 * MaySubmit later checks the finished run against the same table. An empty request key stands for
 * today throughout.
 */
#include "game/state/DailyChallenge.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <thread>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"
#include "engine/core/Settings.h"
#include "engine/core/Trace.h"
#include "game/replay/ReplayFiles.h"
#include "game/replay/RunRecorder.h"
#include "game/state/TimeManager.h"
#include "replay/Daily.h"
#include "replay/ReplayFormat.h"
#include "services/DeviceClock.h"
#include "services/Platform.h"

namespace {

// A few days of answers are a few hundred bytes; past this the file is no cache of ours.
constexpr size_t kMaxCacheBytes = 64 * 1024;

// The session's TimeManager gives the time when there is one, the device clock otherwise. Today
// and MaySubmit both use it, so choosing the day and checking its closing time follow one clock.
int64_t TrustedUnixSeconds() {
  if (eng::Engine::CurrentOrNull())
    if (ZT::TimeManager* tm = ZT::TimeManager::Instance()) return tm->CurrentTime();
  return svc::DeviceClock::UnixNow();
}

}  // namespace

std::string DailyChallenge::Today() { return replay::DayOf(TrustedUnixSeconds()); }

// Null without a platform or a reader; callers then carry on with the seeds they already have.
svc::BoardReader* DailyChallenge::Reader() const {
  svc::Platform* p = svc::Platform::CurrentOrNull();
  return p ? p->boardReader.get() : nullptr;
}

std::string DailyChallenge::DataDir() const {
  svc::Platform* p = svc::Platform::CurrentOrNull();
  return p ? p->dataDir : std::string();
}

// An empty day means today, and text that is no day falls back to today as well, so day_ ends up
// holding a day in either case.
void DailyChallenge::Enter(const std::string& day) {
  std::string chosen = day.empty() ? Today() : day;
  if (!replay::IsDayText(chosen)) {
    eng::Log::Warning("Daily: '" + eng::Log::Excerpt(chosen) + "' is no day; playing today's");
    chosen = Today();
  }
  on_ = true;
  day_ = chosen;
  // Loaded before anything is asked, so a seed from an earlier session can serve even if the board
  // does not answer.
  LoadCache();
  // Entering a day drops any ghost chase still under way for another one.
  ghost_ = Ghost::None;
  svc::BoardReader* reader = Reader();
  if (!reader) return;
  const std::string today = Today();
  const std::string key = day_ == today ? std::string() : day_;
  // asked_ holds only requests still pending: OnAnimate erases the settled ones, so entering the
  // day again later asks afresh.
  if (std::find(asked_.begin(), asked_.end(), key) == asked_.end()) {
    reader->FetchDaily(key);
    asked_.push_back(key);
  }
  // A closed day: its winner is named by the day after's answer.
  std::error_code ec;
  // Day texts run year, month, day, so comparing them as strings compares the dates. A ghost file
  // already on disk ends the matter without a request.
  if (day_ < today && !std::filesystem::exists(replay::DayGhostPath(DataDir(), day_), ec)) {
    ghostDay_ = day_;
    // With today 2024-05-10, day 2024-05-09 needs today's answer, so the key is empty; day
    // 2024-05-07 needs the key 2024-05-08.
    winnerKey_ = replay::DayAfter(day_) == today ? std::string() : replay::DayAfter(day_);
    if (std::find(asked_.begin(), asked_.end(), winnerKey_) == asked_.end()) {
      reader->FetchDaily(winnerKey_);
      asked_.push_back(winnerKey_);
    }
    ghost_ = Ghost::Winner;
  }
}

// Only the flag changes. OnAnimate does not look at it, so pending answers and a ghost under way
// are still followed to their end.
void DailyChallenge::Leave() { on_ = false; }

void DailyChallenge::OnAnimate(const eng::Time& /*time*/) {
  svc::BoardReader* reader = Reader();
  if (!reader) return;
  // A replay plays its own day: nothing to ask the board.
  if (!askedToday_ && !engine_.System<replay::RunRecorder>().playing()) {
    // As soon as the session runs: the answer is there before the player asks for a daily.
    askedToday_ = true;
    LoadCache();
    if (std::find(asked_.begin(), asked_.end(), std::string()) == asked_.end()) {
      reader->FetchDaily({});
      asked_.push_back({});
    }
  }
  // Each settled request is handled once and erased; one that failed is dropped without touching
  // known_.
  for (auto it = asked_.begin(); it != asked_.end();) {
    const svc::BoardReader::State state = reader->DailyState(*it);
    if (state == svc::BoardReader::State::Fetching) {
      ++it;
      continue;
    }
    if (state == svc::BoardReader::State::Ready)
      if (std::optional<svc::DailyInfo> info = reader->Daily(*it)) Take(*info);
    // Called for a failed answer too, so that the chase ends instead of waiting forever. Neither
    // Take nor FollowGhost changes asked_, which keeps the iterator valid.
    if (ghost_ == Ghost::Winner && *it == winnerKey_) FollowGhost(*reader);
    it = asked_.erase(it);
  }
  // This can run in the same frame that FollowGhost asked for the replay, so it counts on the
  // reader reporting Fetching from the moment of the request.
  if (ghost_ == Ghost::Run && reader->ReplayState() != svc::BoardReader::State::Fetching) FollowGhost(*reader);
}

// Takes one step of the chase, from Winner to Run to None, and must be called only once the
// awaited answer has settled. Each stage sets None first, so an early return ends the chase.
void DailyChallenge::FollowGhost(svc::BoardReader& reader) {
  if (ghost_ == Ghost::Winner) {
    ghost_ = Ghost::None;
    std::optional<svc::DailyInfo> next = reader.Daily(winnerKey_);
    // The answer must speak of the very day being chased and name a winner.
    if (!next || next->yesterday != ghostDay_ || !next->yesterdayWinner) {
      eng::Log::Info("Daily: no winner of " + ghostDay_ + " to race");
      return;
    }
    if (next->yesterdayOpen) {
      eng::Log::Info("Daily: the board of " + ghostDay_ + " is still open; no ghost yet");
      return;
    }
    reader.FetchReplay(replay::DailyBoardName(ghostDay_), next->yesterdayWinner->player);
    ghost_ = Ghost::Run;
    return;
  }
  ghost_ = Ghost::None;
  if (reader.ReplayState() != svc::BoardReader::State::Ready) return;  // the reader said why
  const replay::DecodeResult decoded = replay::DecodeReplay(reader.ReplayBytes());
  // The replay has to decode and carry the chased day before it is written; once the file exists,
  // Enter stops asking for it.
  if (!decoded.replay || decoded.replay->day != ghostDay_) {
    eng::Log::Warning("Daily: the winner's run of " + ghostDay_ + " is no run of that day; not kept");
    return;
  }
  const std::filesystem::path path = replay::DayGhostPath(DataDir(), ghostDay_);
  if (replay::WriteFileDurably(path, reader.ReplayBytes())) {
    eng::Log::Info("Daily: kept the winner's run of " + ghostDay_ + " to race");
    eng::Trace::Emit("daily-ghost").Add("day", ghostDay_).Add("score", decoded.replay->score);
  }
}

// Adds a day or overwrites what was known of it. After a changed seed, MaySubmit turns down runs
// played on the old one.
void DailyChallenge::Take(const svc::DailyInfo& info) {
  Known k{info.seed, info.closesMs, info.graceMs};
  auto it = std::find_if(known_.begin(), known_.end(), [&](const auto& e) { return e.first == info.day; });
  if (it != known_.end()) {
    if (it->second.seed != k.seed)
      eng::Log::Warning("Daily: the board's seed of " + info.day + " changed; taking the new one");
    it->second = k;
  } else {
    known_.emplace_back(info.day, k);
    // Sorting by day puts the earliest date in front, which is where the trimming takes from.
    std::sort(known_.begin(), known_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    while (known_.size() > kCachedDays) known_.erase(known_.begin());
  }
  SaveCache();
}

std::optional<uint64_t> DailyChallenge::BoardSeed(const std::string& day) const {
  for (const auto& [d, k] : known_)
    if (d == day) return k.seed;
  return std::nullopt;
}

// Empty while today's answer is being fetched or if it failed; the cached seed is not consulted
// here.
std::optional<svc::DailyInfo> DailyChallenge::TodayInfo() const {
  svc::BoardReader* reader = Reader();
  if (!reader || reader->DailyState({}) != svc::BoardReader::State::Ready) return std::nullopt;
  return reader->Daily({});
}

// Does nothing unless the setting is both defined and true; then it blocks the calling thread
// until the day's request has settled.
void DailyChallenge::WaitForAnswerInFrame() {
  const eng::Settings& settings = eng::Settings::Current();
  if (!settings.IsDefined(kAnswerInFrameKey) || !settings.GetBool(kAnswerInFrameKey)) return;
  svc::BoardReader* reader = Reader();
  if (!reader) return;
  const std::string key = day_ == Today() ? std::string() : day_;
  // The reader's own time-out ends the wait when the board never answers. A closed day's
  // ghost is waited for too: the run races it from its start.
  for (;;) {
    // No frame passes inside this loop, so it has to drive the answer handling and the reader's
    // polling itself.
    OnAnimate(engine_.time());
    // Both must be finished: the day's own answer and the ghost chase, which may need two requests
    // in turn.
    if (reader->DailyState(key) != svc::BoardReader::State::Fetching && ghost_ == Ghost::None) break;
    reader->Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// RunRecorder calls this as a live daily run starts, before it captures and overwrites the
// session's state.
DailyChallenge::RunStart DailyChallenge::TakeRunStart() {
  WaitForAnswerInFrame();
  RunStart s;
  s.day = day_;
  if (std::optional<uint64_t> board = BoardSeed(day_)) {
    s.seed = *board;
    s.source = Source::Board;
  } else {
    s.seed = replay::DateSeed(day_);
  }
  // The day's remote values stay until the next run starts: the chest after it reads them.
  replay::Replay fixed;
  // Applied to a blank replay just to obtain the list of remote values; RunRemote answers from
  // that list.
  replay::ApplyDailyStart(fixed, s.day, s.seed);
  dailyRunRemote_ = fixed.remote;
  eng::Trace::Emit("daily")
      .Add("day", s.day)
      .Add("seed", replay::SeedText(s.seed))
      .Add("source", s.source == Source::Board ? "board" : "date");
  return s;
}

std::optional<int> DailyChallenge::RunRemote(std::string_view key) const {
  for (const auto& [k, v] : dailyRunRemote_)
    if (k == key) return v;
  return std::nullopt;
}

// A day missing from known_ has no board seed to match, so its run is not submitted.
bool DailyChallenge::MaySubmit(const replay::Replay& run) const {
  if (run.day.empty()) return false;
  for (const auto& [d, k] : known_) {
    if (d != run.day) continue;
    if (k.seed != run.daySeed) return false;  // a run on the date's seed stays on this device
    const int64_t nowMs = TrustedUnixSeconds() * 1000;
    // With closesMs 1000000 and graceMs 5000, second 1004 still passes and second 1005 is refused.
    // A closing time of 0 means none is known, and the check is skipped.
    if (k.closesMs > 0 && nowMs >= k.closesMs + k.graceMs) {
      eng::Log::Info("Daily: the board of " + d + " has closed; the run is kept here only");
      return false;
    }
    return true;
  }
  return false;
}

void DailyChallenge::LoadCache() {
  if (cacheLoaded_) return;
  // Set before reading, so a missing or broken file is not tried again in this object's lifetime.
  cacheLoaded_ = true;
  const std::string dir = DataDir();
  if (dir.empty()) return;
  std::string text, why;
  const std::filesystem::path path = std::filesystem::path(dir) / kCacheFileName;
  const eng::SafeFile::Read read = eng::SafeFile::ReadCapped(path, kMaxCacheBytes, text, why);
  if (read == eng::SafeFile::Read::Missing) return;
  // A refused read gives a null value and unparsable text a discarded one; neither is an object,
  // so both reach the warning below.
  const nlohmann::json doc = read == eng::SafeFile::Read::Ok ? nlohmann::json::parse(text, nullptr, false)
                                                             : nlohmann::json();
  if (!doc.is_object()) {
    eng::Log::Warning("Daily: '" + path.string() + "' is no copy of the board's seeds; asking the board again");
    return;
  }
  for (const auto& [day, e] : doc.items()) {
    // Bad entries are skipped one by one, leaving the rest of the file usable.
    if (!replay::IsDayText(day) || !e.is_object() || !e.contains("seed") || !e["seed"].is_string()) continue;
    std::optional<uint64_t> seed = replay::ParseSeedText(e["seed"].get<std::string>());
    if (!seed) continue;
    // Absent times become 0, which MaySubmit takes as no known closing time.
    Known k{*seed, e.value("closes", int64_t(0)), e.value("grace_ms", int64_t(0))};
    known_.emplace_back(day, k);
  }
  std::sort(known_.begin(), known_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

// Rewrites the whole file from known_, with seeds as the text LoadCache parses back. A failed
// write is only logged; the session keeps its seeds in memory.
void DailyChallenge::SaveCache() const {
  const std::string dir = DataDir();
  if (dir.empty()) return;
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [day, k] : known_) doc[day] = {{"seed", replay::SeedText(k.seed)}, {"closes", k.closesMs}, {"grace_ms", k.graceMs}};
  std::string why;
  if (!eng::SafeFile::Replace(std::filesystem::path(dir) / kCacheFileName, doc.dump(), why))
    eng::Log::Warning("Daily: cannot keep the board's seeds: " + why);
}
