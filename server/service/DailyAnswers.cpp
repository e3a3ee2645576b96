/*
 * Builds the JSON answer for one day of the daily challenge. DailyJson takes the day, the seed and
 * the clock from its caller, works out the times through TimesOf and goes to Redis just for the
 * leader of yesterday's board. TakesRuns decides the open flag of both days, so the two can be
 * open together during the grace.
 */
#include "DailyAnswers.h"

#include "BoardStore.h"
#include "DailyStore.h"
#include "replay/Daily.h"

namespace board {

using nlohmann::json;

DayTimes TimesOf(const std::string& day) {
  // When DayStartUnix gives no value the day starts at the Unix epoch, so no error is raised and
  // TakesRuns is false for a present-day clock.
  const std::int64_t opens = replay::DayStartUnix(day).value_or(0) * 1000;
  return {opens, opens + 86400000};
}

bool TakesRuns(const std::string& day, std::int64_t nowMs, std::int64_t graceMs) {
  const DayTimes t = TimesOf(day);
  // The end is exclusive: with a grace of 600000, a run 599999 ms after closing is taken and one
  // at 600000 ms is not.
  return nowMs >= t.opensMs && nowMs < t.closesMs + graceMs;
}

json DailyRulesJson() {
  // Read off the start itself, so what is said is what the check holds a run to.
  replay::Replay start;
  replay::ApplyDailyStart(start, "2027-01-01", 0);
  json rules = json::object();
  for (const auto& [key, value] : start.remote) rules[key] = value;
  rules["PointsPerCoin"] = replay::kDailyPointsPerCoin;
  return rules;
}

json DailyJson(Redis& redis, const DayAnswer& a) {
  const DayTimes t = TimesOf(a.day);
  const std::string yesterday = replay::DayBefore(a.day);
  json winner = nullptr;
  // The winner stays null when yesterday was not played, which saves the read, and also when its
  // board is empty. While yesterday's open flag is true this is the leader so far.
  if (a.yesterdayPlayed) {
    const std::vector<BoardEntry> top = Top(redis, replay::DailyBoardName(yesterday), 1);
    if (!top.empty())
      winner = {{"player", top[0].player}, {"name", top[0].name}, {"score", top[0].score},
                {"character", top[0].character}};
  }
  return {{"day", a.day},
          {"board", replay::DailyBoardName(a.day)},
          {"seed", SeedHex(a.seed)},
          {"opens", t.opensMs},
          {"closes", t.closesMs},
          {"grace_ms", a.graceMs},
          {"now", a.nowMs},
          {"open", TakesRuns(a.day, a.nowMs, a.graceMs)},
          {"rules", DailyRulesJson()},
          {"yesterday",
           {{"day", yesterday},
            {"board", replay::DailyBoardName(yesterday)},
            {"open", TakesRuns(yesterday, a.nowMs, a.graceMs)},
            {"winner", winner}}}};
}

}  // namespace board
