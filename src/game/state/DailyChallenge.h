#pragma once
// The daily challenge in one session: whether its runs are daily runs, of which day, and
// the day's seed. The board's answer (GET /v1/daily) is asked for in the background as
// soon as the session runs and is kept in the data folder per day (daily-seeds.json), so
// a player who goes offline later the same day still plays on the board's seed.
//
// Rules:
// - A run takes the seed it starts with: the board's when it answered for that day before
//   the run started (or a copy from the folder), else replay::DateSeed(day). The `daily`
//   trace line says which (source=board or date).
// - Only a run on the board's seed, of the day it answered about, goes to the day's
//   board, and only until the board closes (closes + grace by the board's clock).
// - A daily run reads the day's fixed remote values (replay::ApplyDailyStart), not the
//   player's, from its start until the next run starts.
// - Starting a day whose board has closed fetches the winner's run of that day into
//   DayGhostPath (the winner is the next day's "yesterday").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "replay/Replay.h"
#include "services/BoardReader.h"

namespace eng {
class Engine;
}

class DailyChallenge : public eng::EngineSystem {
 public:
  enum class Source { Board, Date };
  struct RunStart {
    std::string day;
    uint64_t seed = 0;
    Source source = Source::Date;
  };
  static constexpr const char* kCacheFileName = "daily-seeds.json";
  static constexpr size_t kCachedDays = 8;
  static constexpr const char* kAnswerInFrameKey = "board.answer-in-frame";

  explicit DailyChallenge(eng::Engine& engine) : engine_(engine) {}
  // Takes the board's answers as they come.
  void OnAnimate(const eng::Time& time) override;

  // Every run from now on is a daily run of `day` (empty: today).
  void Enter(const std::string& day = {});
  void Leave();
  bool on() const { return on_; }
  const std::string& day() const { return day_; }
  // The UTC day of the trusted time (the device's clock before a time server answered).
  static std::string Today();

  // ---- for the run recorder
  // A daily run starts now: the day's seed and where it came from (traced as `daily`).
  RunStart TakeRunStart();
  // An endless run starts now: the remote values are the player's again.
  void EndlessRunStarting() { dailyRunRemote_.clear(); }
  // A remote value a run reads, as the daily run going on fixes it; nullopt otherwise.
  std::optional<int> RunRemote(std::string_view key) const;
  // Whether this finished daily run may go to its day's board.
  bool MaySubmit(const replay::Replay& run) const;

  // ---- for the screens
  // The board's answer about today, once it came.
  std::optional<svc::DailyInfo> TodayInfo() const;
  // The board's seed for a day, from this session's answers or the folder's copy.
  std::optional<uint64_t> BoardSeed(const std::string& day) const;

 private:
  struct Known {
    uint64_t seed = 0;
    int64_t closesMs = 0;
    int64_t graceMs = 0;
  };
  // Headless (kAnswerInFrameKey): a run does not start before the board's answer about
  // its day (and a closed day's ghost), so a session is a function of its inputs.
  void WaitForAnswerInFrame();
  void Take(const svc::DailyInfo& info);
  void LoadCache();
  void SaveCache() const;
  void FollowGhost(svc::BoardReader& reader);
  svc::BoardReader* Reader() const;
  std::string DataDir() const;

  eng::Engine& engine_;
  bool on_ = false;
  bool askedToday_ = false;
  bool cacheLoaded_ = false;
  std::string day_;
  std::vector<std::pair<std::string, Known>> known_;  // by day, oldest first
  std::vector<std::pair<std::string, int32_t>> dailyRunRemote_;
  // A closed day's ghost: the next day's answer names the winner, then the run comes.
  enum class Ghost { None, Winner, Run } ghost_ = Ghost::None;
  std::string ghostDay_, winnerKey_;
  std::vector<std::string> asked_;  // keys asked of the reader ("" : today)
};
