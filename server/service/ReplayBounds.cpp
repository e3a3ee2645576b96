/*
 * Checks a decoded replay's fields against the ranges a real session can have, without simulating
 * it. Three checks look at the clock, the starting state and the run's length. Each returns the
 * first problem it finds as text, or an empty string when there is none.
 */
#include "ReplayBounds.h"

#include <cmath>

namespace board {
namespace {

// The engine's own values (engine/core/Time.h); the game never changes them.
constexpr float kTimeScale = 1.0f;
// Compared for exact equality below, so it must be the same float that the replay's clock holds.
constexpr float kFixedDeltaTime = 0.02f;
constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
constexpr std::int32_t kMaxScoreValue = (1 << 20) - 1;

// Both ends are allowed; NaN and infinities are refused.
bool Within(double v, double lo, double hi) { return std::isfinite(v) && v >= lo && v <= hi; }

std::string ClockProblem(const replay::Replay& r) {
  const eng::Time& c = r.clock;
  if (c.timeScale != kTimeScale) return "the clock runs at time scale " + std::to_string(c.timeScale) + ", the game at 1";
  if (c.fixedDeltaTime != kFixedDeltaTime || c.maximumDeltaTime != kMaximumDeltaTime)
    return "the clock's fixed or maximum step is not the game's";
  // Written as negated ranges so that NaN, which fails every comparison, is refused too. A scaled
  // frame time of 0 passes, an unscaled one does not.
  if (!(c.unscaledDeltaTime > 0 && c.unscaledDeltaTime <= kMaximumDeltaTime) ||
      !(c.deltaTime >= 0 && c.deltaTime <= kMaximumDeltaTime))
    return "the clock's frame time is not one the game steps with";
  if (!Within(c.time, 0, c.unscaledTime + 1) || !Within(c.realtimeSinceStartup, 0, 1e9) || c.frameCount < 0)
    return "the clock's times are not ones a session reaches";
  // The upper limit is one fixed step plus the longest frame, about 0.353 seconds.
  if (!Within(r.fixedAccumulator, 0, kFixedDeltaTime + kMaximumDeltaTime)) return "the fixed-step accumulator is out of range";
  return {};
}

std::string StartProblem(const replay::Replay& r) {
  const replay::GameStart& g = r.game;
  if (r.random.x == 0 && r.random.y == 0 && r.random.z == 0 && r.random.w == 0)
    return "the generator's state is all zero";
  if (g.totalCoins < 0 || g.bestScore < 0 || g.bestScore > kMaxScoreValue || g.gamesPlayed < 0 || g.sessionInDay < 0)
    return "the start's counters are out of range";
  // Characters run from 0 to 63; the previous shark may also be -1.
  if (g.charIndex < 0 || g.charIndex >= 64 || g.prevSharkKind < -1 || g.prevSharkKind >= 64 || g.turnSoundCount < 0)
    return "the start's character or shark is not one of the game's";
  if (!Within(g.spawnIntervalStepIn, 0, 60) || !Within(g.evilSoundIn, 0, 600))
    return "the start's timers are out of range";
  if (r.remote.size() > kMaxRemoteValues) return "too many remote values";
  return {};
}

std::string LengthProblem(const replay::Replay& r) {
  if (r.score < 0 || r.score > kMaxScoreValue) return "the score is out of range";
  if (r.deathStep > kMaxRunSteps)
    return "the run claims " + std::to_string(r.deathStep) + " steps, more than the " + std::to_string(kMaxRunSteps) +
           " of an hour";
  // Steps count from 0, so a death at step 10 leaves room for 11 taps.
  if (r.taps.size() > std::size_t(r.deathStep) + 1) return "more taps than steps";
  // Looking at the last tap covers the others when the taps are in ascending order.
  if (!r.taps.empty() && r.taps.back() > r.deathStep) return "a tap after the death";
  if (r.pauses.size() > kMaxPauses) return "too many pauses";
  double resumed = r.clock.realtimeSinceStartup;
  for (const replay::Pause& p : r.pauses) {
    if (p.step > r.deathStep) return "a pause after the death";
    // Each pause must resume no earlier than the one before it: with the clock at 100, resumptions
    // at 130 and then 120 fail on the second. The negated form refuses NaN as well.
    if (!(p.resumedAt >= resumed)) return "a pause resumes before it began";
    resumed = p.resumedAt;
  }
  return {};
}

}  // namespace

std::string ImpossibleReplay(const replay::Replay& replay) {
  // The first reason found is returned, so the order matters when several things are wrong. The
  // clock comes first, which bounds realtimeSinceStartup before LengthProblem starts its pause
  // times from it.
  for (auto check : {ClockProblem, StartProblem, LengthProblem})
    if (std::string why = check(replay); !why.empty()) return why;
  return {};
}

}  // namespace board
