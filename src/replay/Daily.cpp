/*
 * Defines what makes a daily run the same for everyone: the calendar arithmetic on day texts, the
 * seed and its text form, and the start state derived from them. Day texts pass through DaysOf,
 * which turns them into a day number and refuses what is no real date. ApplyDailyStart writes the
 * day's start into a Replay, and DailyStartProblem checks one by applying the same start to a copy
 * and comparing.
 */
#include "replay/Daily.h"

#include <sodium.h>

#include <cstdio>

namespace replay {
namespace {

constexpr float kFrame = float(1.0 / 60.0);
// Where a daily run's clocks stand at its first moment: a session a little way in.
constexpr double kDailyClockAt = 100.0;

// Days since 1970-01-01 of a civil date (Howard Hinnant's days_from_civil).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day at the end: January and February belong
  // to the year before. 2027-03-01 has era 5, yoe 27, doy 0 and doe 9861, which gives day 20878.
  y -= m <= 2;
  // Integer division truncates toward zero, so negative years are shifted first to round down.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + int64_t(doe) - 719468;
}

// The inverse of DaysFromCivil, through the same 400-year eras of 146097 days. Day 20877 gives doe
// 9860, yoe 26 and doy 364, so mp 11 and d 28: 2027-02-28.
std::string CivilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t y = int64_t(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(y), m, d);
  return text;
}

std::optional<int64_t> DaysOf(std::string_view day) {
  // The length test guards the two index reads and also ensures that exactly eight digits go into
  // the array below.
  if (day.size() != 10 || day[4] != '-' || day[7] != '-') return std::nullopt;
  int digits[8];
  int k = 0;
  for (size_t i = 0; i < day.size(); ++i) {
    if (i == 4 || i == 7) continue;
    if (day[i] < '0' || day[i] > '9') return std::nullopt;
    digits[k++] = day[i] - '0';
  }
  const int y = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
  const unsigned m = unsigned(digits[4] * 10 + digits[5]);
  const unsigned d = unsigned(digits[6] * 10 + digits[7]);
  if (y < 2000 || y > 2999 || m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
  const int64_t days = DaysFromCivil(y, m, d);
  // Converting back exposes days the month does not have: 2027-02-30 becomes day 20879, which
  // reads 2027-03-02 and so differs from the input.
  if (CivilFromDays(days) != day) return std::nullopt;  // 2027-02-30 and the like
  return days;
}

uint64_t SplitMix(uint64_t& s) {
  uint64_t z = (s += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

bool IsDayText(std::string_view day) { return DaysOf(day).has_value(); }

std::string DayOf(int64_t unixSeconds) {
  // Rounds down for moments before 1970 as well: -1 gives day -1, 1969-12-31, where plain division
  // would give day 0.
  const int64_t days = unixSeconds >= 0 ? unixSeconds / 86400 : -((-unixSeconds + 86399) / 86400);
  return CivilFromDays(days);
}

std::optional<int64_t> DayStartUnix(std::string_view day) {
  const std::optional<int64_t> days = DaysOf(day);
  if (!days) return std::nullopt;
  return *days * 86400;
}

std::string DayBefore(std::string_view day) {
  const std::optional<int64_t> days = DaysOf(day);
  if (!days) return {};
  std::string before = CivilFromDays(*days - 1);
  // The neighbour can fall outside the accepted years: the day before 2000-01-01 is in 1999, so
  // the result is empty.
  return IsDayText(before) ? before : std::string();
}

std::string DayAfter(std::string_view day) {
  const std::optional<int64_t> days = DaysOf(day);
  if (!days) return {};
  std::string after = CivilFromDays(*days + 1);
  return IsDayText(after) ? after : std::string();
}

std::string DailyBoardName(std::string_view day) { return std::string(kDailyBoardPrefix) + std::string(day); }

std::optional<std::string> DayOfBoard(std::string_view board) {
  if (board.substr(0, kDailyBoardPrefix.size()) != kDailyBoardPrefix) return std::nullopt;
  std::string day(board.substr(kDailyBoardPrefix.size()));
  if (!IsDayText(day)) return std::nullopt;
  return day;
}

uint64_t DateSeed(std::string_view day) {
  const std::string text = "brinewick-daily/" + std::string(day);
  unsigned char hash[8];
  crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(text.data()), text.size(), nullptr, 0);
  uint64_t seed = 0;
  // The bytes are put together lowest first by shifting, so the seed does not depend on the
  // machine's byte order.
  for (int i = 0; i < 8; ++i) seed |= uint64_t(hash[i]) << (8 * i);
  return seed;
}

std::string SeedText(uint64_t seed) {
  char text[24];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(seed));
  return text;
}

std::optional<uint64_t> ParseSeedText(std::string_view text) {
  // Sixteen hex digits fill 64 bits exactly, so the shifts below lose nothing. Uppercase digits
  // are refused, which leaves one spelling for each seed.
  if (text.size() != 16) return std::nullopt;
  uint64_t v = 0;
  for (char c : text) {
    const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (d < 0) return std::nullopt;
    v = v << 4 | uint64_t(d);
  }
  return v;
}

eng::Random::State DailyRandom(uint64_t seed) {
  uint64_t s = seed;
  // SplitMix advances s, so the order counts: a is drawn first and fills x and y, b fills z and w,
  // low half first.
  const uint64_t a = SplitMix(s), b = SplitMix(s);
  eng::Random::State st{uint32_t(a), uint32_t(a >> 32), uint32_t(b), uint32_t(b >> 32)};
  if (st.x == 0 && st.y == 0 && st.z == 0 && st.w == 0) st.w = 1;  // xorshift's one dead state
  return st;
}

eng::Time DailyClock() {
  eng::Time c;
  c.time = c.unscaledTime = c.realtimeSinceStartup = kDailyClockAt;
  c.deltaTime = c.unscaledDeltaTime = kFrame;
  return c;
}

void ApplyDailyStart(Replay& r, std::string_view day, uint64_t seed) {
  r.day = std::string(day);
  r.daySeed = seed;
  // The session's frame count is carried over the clock's replacement.
  const int64_t frames = r.clock.frameCount;
  r.clock = DailyClock();
  r.clock.frameCount = frames;
  r.fixedAccumulator = 0;
  r.random = DailyRandom(seed);
  const GameStart fresh;
  r.game.spawnIntervalStepIn = fresh.spawnIntervalStepIn;
  r.game.prevSharkKind = fresh.prevSharkKind;
  r.game.evilSoundIn = 0;  // a fresh session draws its first roar's time in the run
  r.game.turnSoundCount = fresh.turnSoundCount;
  // Replaces the whole set, so other remote values the session had do not reach a daily run.
  r.remote = {{"SessionToShowEndGameChest", kDailyChestEvery}};
}

std::string DailyStartProblem(const Replay& r, std::string_view day, uint64_t seed) {
  if (r.day != day) return r.day.empty() ? "not a daily run" : "a run of " + r.day + ", not of " + std::string(day);
  if (r.daySeed != seed) return "the day's seed is " + SeedText(seed) + ", the run's " + SeedText(r.daySeed);
  // The expected start comes from ApplyDailyStart itself, so its values are not repeated here. The
  // comparisons are by hand, though: a field newly set there needs its own test below, or a
  // difference in it goes unnoticed. Times are compared exactly, so a run must carry its clock
  // values without rounding.
  Replay expected = r;
  ApplyDailyStart(expected, day, seed);
  const eng::Time& a = r.clock;
  const eng::Time& b = expected.clock;
  if (a.time != b.time || a.unscaledTime != b.unscaledTime ||
      a.realtimeSinceStartup != b.realtimeSinceStartup || a.deltaTime != b.deltaTime ||
      a.unscaledDeltaTime != b.unscaledDeltaTime || a.timeScale != b.timeScale ||
      a.fixedDeltaTime != b.fixedDeltaTime || a.maximumDeltaTime != b.maximumDeltaTime)
    return "the clock is not the day's";
  if (r.fixedAccumulator != 0) return "the fixed step is not the day's";
  const eng::Random::State x = r.random, y = expected.random;
  if (x.x != y.x || x.y != y.y || x.z != y.z || x.w != y.w) return "the generator is not the day's";
  const GameStart& g = r.game;
  const GameStart& e = expected.game;
  if (g.spawnIntervalStepIn != e.spawnIntervalStepIn || g.prevSharkKind != e.prevSharkKind ||
      g.evilSoundIn != e.evilSoundIn || g.turnSoundCount != e.turnSoundCount)
    return "the spawner's or the sounds' carry-over is not the day's";
  if (r.remote != expected.remote) return "the remote values are not the day's";
  return {};
}

}  // namespace replay
