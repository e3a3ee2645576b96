#pragma once
// The daily challenge: one start for every player on a UTC day. A daily run is an
// ordinary run whose start (clock, generator, carry-over, the remote values a run reads)
// is the day's instead of the session's; only the player's own choices stay theirs (the
// character, the counters shown, sound). With a board the day's seed is the board's
// (drawn when the day begins, so nobody knows it sooner); without one it comes from the
// date.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "replay/Replay.h"

namespace replay {

inline constexpr std::string_view kDailyBoardPrefix = "daily-";
// The chest's rhythm in every daily run: the game's own default.
inline constexpr int32_t kDailyChestEvery = 3;
// What a coin scores in every daily run, whatever the player owns (double coins double
// only the coins kept).
inline constexpr int32_t kDailyPointsPerCoin = 1;

// "YYYY-MM-DD" naming a real date between 2000 and 2999.
bool IsDayText(std::string_view day);
// The UTC day of a moment (seconds since 1970).
std::string DayOf(int64_t unixSeconds);
// The first second of a day, UTC; nullopt when it is not a day.
std::optional<int64_t> DayStartUnix(std::string_view day);
// The day before and after ("2027-03-01" -> "2027-02-28"); empty when it is not a day.
std::string DayBefore(std::string_view day);
std::string DayAfter(std::string_view day);

// "daily-YYYY-MM-DD", and back (nullopt for any other board).
std::string DailyBoardName(std::string_view day);
std::optional<std::string> DayOfBoard(std::string_view board);

// The day's seed when no board gives one: a hash of the date, the same everywhere.
uint64_t DateSeed(std::string_view day);
// A seed as the board writes it (16 lowercase hex digits), and back (nullopt otherwise).
std::string SeedText(uint64_t seed);
std::optional<uint64_t> ParseSeedText(std::string_view text);

// The day's start, written over the parts of r that decide the sharks; the player's own
// fields (character, counters, sound, hint) are left as they are.
void ApplyDailyStart(Replay& r, std::string_view day, uint64_t seed);
// The generator and clock a daily run starts from.
eng::Random::State DailyRandom(uint64_t seed);
eng::Time DailyClock();

// Empty when r starts as a run of `day` with `seed` does; otherwise one line saying what
// differs. The clock's frame count is free (a session counts its own frames).
std::string DailyStartProblem(const Replay& r, std::string_view day, uint64_t seed);

}  // namespace replay
