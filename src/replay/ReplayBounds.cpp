/*
 * Checks a replay's recorded values against the ranges the game can produce, before any step is
 * simulated. ImpossibleReplay runs the clock, start and length checks in that order and returns
 * the first complaint; an empty string means all three passed. The checks only read the replay,
 * but the length check leans on the clock check having found the starting realtime finite.
 */
#include "replay/ReplayBounds.h"

#include <cmath>

#include "engine/core/Time.h"
#include "signing/Utf8.h"

namespace replay {
namespace {

// The clock's frame is compared with this by !=, with no tolerance, so it has to be the float
// nearest to 1/60.
constexpr float kFrame = float(1.0 / 60.0);   // every mode steps the game at 1/60 s
constexpr float kMaxSpawnCarry = 60;           // seconds: the spawner's and the roar's timers
constexpr int32_t kMaxCounter = 1'000'000'000;  // coins, best, games, turns, score

bool Counter(int32_t v) { return v >= 0 && v <= kMaxCounter; }
bool Within(double v, double lo, double hi) { return std::isfinite(v) && v >= lo && v <= hi; }

std::string ClockProblem(const Replay& r) {
  const eng::Time game;  // the clock the game runs with
  const eng::Time& c = r.clock;
  if (c.timeScale != game.timeScale)
    return "the clock runs at time scale " + std::to_string(c.timeScale) + ", the game at 1";
  if (c.fixedDeltaTime != game.fixedDeltaTime || c.maximumDeltaTime != game.maximumDeltaTime)
    return "the clock's fixed step or cap is not the game's";
  if (c.unscaledDeltaTime != kFrame || c.deltaTime != c.unscaledDeltaTime) return "the clock's frame is not 1/60 s";
  // Game time may lead unscaled time by up to a second: at unscaledTime 10, a time of 11 passes
  // and 11.5 is refused.
  if (!Within(c.time, 0, c.unscaledTime + 1) || !Within(c.realtimeSinceStartup, 0, 1e9) || c.frameCount < 0)
    return "the clock's times are not ones a session reaches";
  if (!Within(r.fixedAccumulator, 0, c.fixedDeltaTime + c.maximumDeltaTime))
    return "the fixed-step accumulator is out of range";
  return {};
}

std::string StartProblem(const Replay& r) {
  const GameStart& g = r.game;
  if (r.random.x == 0 && r.random.y == 0 && r.random.z == 0 && r.random.w == 0)
    return "the generator's state is all zero";
  if (!svc::IsValidUtf8(r.simulation)) return "the simulation id is not UTF-8";
  if (g.charIndex < 0 || g.charIndex >= kMaxCharacters) return "no such character";
  if (g.prevSharkKind < -1 || g.prevSharkKind >= kSharkKinds) return "no such shark kind";
  if (!Counter(g.totalCoins) || !Counter(g.bestScore) || !Counter(g.gamesPlayed) || !Counter(g.sessionInDay) ||
      !Counter(g.turnSoundCount) || !Counter(r.score))
    return "a count is out of range";
  if (!Within(g.spawnIntervalStepIn, 0, kMaxSpawnCarry) || !Within(g.evilSoundIn, 0, kMaxSpawnCarry))
    return "a timer is out of range";
  if (r.remote.size() > kMaxRemoteValues) return "too many remote values";
  for (const auto& [key, value] : r.remote)
    if (!svc::IsValidUtf8(key) || !Counter(value)) return "a remote value is not one the game reads";
  return {};
}

std::string LengthProblem(const Replay& r) {
  if (r.deathStep > kMaxRunSteps)
    return "the run is longer than any run can last (" + std::to_string(r.deathStep) + " steps, more than the " +
           std::to_string(kMaxRunSteps) + " of an hour)";
  // Steps count from 0 and each holds at most one tap, so a death at step 3 leaves room for four
  // taps.
  if (r.taps.size() > size_t(r.deathStep) + 1) return "more taps than steps";
  if (!r.taps.empty() && r.taps.back() > r.deathStep) return "a tap after the death";
  if (r.pauses.size() > kMaxPauses) return "too many pauses";
  double resumed = r.clock.realtimeSinceStartup;
  for (const Pause& p : r.pauses) {
    if (p.step > r.deathStep) return "a pause after the death";
    // Each resume is measured against the one before, the first against the run's starting clock.
    // Equal times pass; the negated form also refuses NaN.
    if (!(p.resumedAt >= resumed)) return "a pause is out of order: it resumes before it began";
    resumed = p.resumedAt;
  }
  return {};
}

}  // namespace

std::string ImpossibleReplay(const Replay& r) {
  for (auto check : {ClockProblem, StartProblem, LengthProblem})
    if (std::string why = check(r); !why.empty()) return why;
  return {};
}

}  // namespace replay
