// The daily challenge's routes and checks of the board's service.
#include <sodium.h>

#include <chrono>

#include "BoardService.h"
#include "BoardStore.h"
#include "DailyAnswers.h"
#include "DailyStore.h"
#include "JsonReply.h"
#include "replay/Daily.h"

namespace board {
namespace {

// sodium's length includes the terminating zero: three bytes need 4 characters plus 1, and the
// string is cut back from 5 to 4.
std::string Base64(const std::vector<std::uint8_t>& bytes) {
  std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // its terminating zero
  return out;
}

}  // namespace

std::int64_t BoardService::NowMs() const {
  using namespace std::chrono;
  // The offset moves the day's start and end together for this service; the store's own NowMs does
  // not have it.
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() + options_.clockOffsetMs;
}

std::optional<std::uint64_t> BoardService::SeedOf(Redis& redis, const std::string& day, bool draw) {
  {
    // The lock is not held while Redis is asked. Two threads may both miss and ask, but a seed
    // never changes, so whichever stores first is right. An absent seed is not remembered, as it
    // may be drawn later.
    std::lock_guard lock(seedsMutex_);
    if (auto it = seeds_.find(day); it != seeds_.end()) return it->second;
  }
  std::optional<std::uint64_t> seed = draw ? DrawDaySeed(redis, day) : DaySeed(redis, day);
  if (seed) {
    std::lock_guard lock(seedsMutex_);
    seeds_.emplace(day, *seed);
  }
  return seed;
}

// A day's seed is drawn the first time the day is asked for while it runs, never sooner.
HttpResponse BoardService::Daily(const std::string& day) {
  const std::int64_t now = NowMs();
  // Division rounds toward zero, so -500 ms would count as second 0; -1 keeps it in the day
  // before.
  const std::string today = replay::DayOf(now >= 0 ? now / 1000 : -1);
  // Compares text, which relies on day texts sorting in date order.
  if (day > today) return Error(404, "that day has not begun");
  auto redis = pool_.Borrow();
  // Only today may draw; a past day without a seed stays without one and gets the 404 below.
  const std::optional<std::uint64_t> seed = SeedOf(*redis, day, day == today);
  if (!seed) return Error(404, "nobody played the daily of " + day);
  DayAnswer answer{day, *seed, now, options_.dailyGraceMs, SeedOf(*redis, replay::DayBefore(day)).has_value()};
  return Json(200, DailyJson(*redis, answer));
}

HttpResponse BoardService::PublishedRun(Redis& redis, const std::string& board, const std::string& player) {
  const std::optional<std::string> day = replay::DayOfBoard(board);
  if (!day) return Error(404, "only a day's board publishes its runs");
  // Checked before the lookup, so while the board is open the answer does not reveal whether the
  // player has a run.
  if (TakesRuns(*day, NowMs(), options_.dailyGraceMs)) return Error(403, "the day's board is still open");
  const std::optional<KeptRun> run = BestRun(redis, board, player);
  if (!run) return Error(404, "player has no verified run on " + board);
  const std::string encoded = Base64(run->replay);
  nlohmann::json body = {{"replay", encoded}, {"score", run->score}, {"name", run->name}};
  // Null stands for no recorded character, so the field is present either way, unlike in
  // EntryJson.
  body["character"] = run->character >= 0 ? nlohmann::json(run->character) : nlohmann::json(nullptr);
  return Json(200, body);
}

// A day's board takes its own day's runs while it is open; an endless one takes no daily run.
std::string BoardService::DailySubmitProblem(Redis& redis, const std::string& board,
                                             std::span<const std::uint8_t> replay, std::string* word) {
  const std::optional<std::string> day = replay::DayOfBoard(board);
  *word = "day-closed";
  if (day && !TakesRuns(*day, NowMs(), options_.dailyGraceMs)) return "the day's board is closed";
  *word = "not-the-day";
  // Submit has already passed KnownBoard, so a day's board has its seed by now.
  const std::uint64_t seed = day ? SeedOf(redis, *day).value_or(0) : 0;
  return inspector_.DayProblem(replay, day.value_or(std::string()), seed);
}

}  // namespace board
