#pragma once
// The answers of /v1/daily: a day's seed, its times and yesterday's winner. A day's board
// opens at the day's first UTC millisecond, closes at the next day's and takes runs for a
// grace after that; once it no longer takes them its best runs are published.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "Redis.h"

namespace board {

struct DayTimes {
  std::int64_t opensMs = 0;
  std::int64_t closesMs = 0;
};
DayTimes TimesOf(const std::string& day);
// Whether the day's board still takes runs at `nowMs`.
bool TakesRuns(const std::string& day, std::int64_t nowMs, std::int64_t graceMs);
// The remote values every daily run reads, fixed by its start: {"SessionToShowEndGameChest": 3}.
nlohmann::json DailyRulesJson();

struct DayAnswer {
  std::string day;
  std::uint64_t seed = 0;
  std::int64_t nowMs = 0;
  std::int64_t graceMs = 0;
  bool yesterdayPlayed = false;  // the day before has a seed, so perhaps a winner
};
nlohmann::json DailyJson(Redis& redis, const DayAnswer& answer);

}  // namespace board
