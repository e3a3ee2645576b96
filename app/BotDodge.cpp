#include "BotDodge.h"

#include <algorithm>
#include <cmath>

namespace brinewick {
namespace {

bool Touches(const DodgeBody& c, float cy, const DodgeBody& s, float t, float judgement) {
  float sx = s.centre.x + s.velocity.x * t;
  float sy = s.centre.y + s.velocity.y * t;
  // With halves of 0.5 and 0.3 and a judgement of 0.8, centres up to 0.64 apart on this axis count
  // as touching.
  return std::fabs(sx - c.centre.x) <= (c.half.x + s.half.x) * judgement &&
         std::fabs(sy - cy) <= (c.half.y + s.half.y) * judgement;
}

// The straightforward walk: each step, the character moves, then every shark is tried.
float WalkEveryStep(const DodgeScene& scene, float turnAt, const DodgeTuning& tuning) {
  const DodgeBody& c = scene.character;
  float y = c.centre.y;
  float vy = c.velocity.y;
  bool turned = turnAt < 0;
  for (float t = tuning.step; t <= tuning.horizon; t += tuning.step) {
    if (!turned && t > turnAt) {
      vy = -vy;
      turned = true;
    }
    y += vy * tuning.step;
    if (vy > 0 && scene.upperTurn && y >= *scene.upperTurn) {
      y = *scene.upperTurn;
      vy = -vy;
    } else if (vy < 0 && scene.lowerTurn && y <= *scene.lowerTurn) {
      y = *scene.lowerTurn;
      vy = -vy;
    }
    for (const DodgeBody& s : scene.sharks)
      if (Touches(c, y, s, t, tuning.sizeJudgement)) return t;
  }
  return tuning.horizon;
}

constexpr size_t kMaxSteps = 512;  // longer horizons take the straightforward walk

}  // namespace

// The same answer as WalkEveryStep, bit for bit: the character's path first, with the
// same float steps, then each shark only at the steps where its x can be within reach
// (a window worked out in double with a wide margin), and only before the earliest
// touch found so far.
float TimeToHit(const DodgeScene& scene, float turnAt, const DodgeTuning& tuning) {
  const DodgeBody& c = scene.character;
  float times[kMaxSteps], heights[kMaxSteps];
  size_t steps = 0;
  {
    float y = c.centre.y;
    float vy = c.velocity.y;
    bool turned = turnAt < 0;
    for (float t = tuning.step; t <= tuning.horizon; t += tuning.step) {
      if (steps == kMaxSteps) return WalkEveryStep(scene, turnAt, tuning);
      if (!turned && t > turnAt) {
        vy = -vy;
        turned = true;
      }
      y += vy * tuning.step;
      if (vy > 0 && scene.upperTurn && y >= *scene.upperTurn) {
        y = *scene.upperTurn;
        vy = -vy;
      } else if (vy < 0 && scene.lowerTurn && y <= *scene.lowerTurn) {
        y = *scene.lowerTurn;
        vy = -vy;
      }
      times[steps] = t;
      heights[steps] = y;
      ++steps;
    }
  }
  size_t first = steps;  // the earliest step with a touch so far
  for (const DodgeBody& s : scene.sharks) {
    size_t lo = 0, hi = first;
    const double reach = double(c.half.x + s.half.x) * tuning.sizeJudgement;
    const double start = double(s.centre.x) - c.centre.x;
    const double vx = s.velocity.x;
    const double margin = 1e-3 * (1 + std::fabs(double(s.centre.x)) + std::fabs(double(c.centre.x)) +
                                  std::fabs(vx) * tuning.horizon + reach);
    const double far = reach + margin;
    if (vx != 0) {
      double enter = (-far - start) / vx, leave = (far - start) / vx;
      if (enter > leave) std::swap(enter, leave);
      if (std::isfinite(enter) && std::isfinite(leave)) {
        lo = size_t(std::lower_bound(times, times + hi, enter) - times);
        hi = size_t(std::upper_bound(times + lo, times + hi, leave) - times);
      }
    } else if (std::fabs(start) > far) {
      continue;
    }
    for (size_t k = lo; k < hi; ++k)
      if (Touches(c, heights[k], s, times[k], tuning.sizeJudgement)) {
        first = k;
        break;
      }
  }
  return first < steps ? times[first] : tuning.horizon;
}

bool CanReach(const DodgeBody& c, const DodgeBody& s, const DodgeTuning& tuning) {
  // The character keeps its x; the shark's x moves in a line, so its nearest approach
  // over [0, horizon] is at one end. Worked in double, with a margin, so the float sums
  // Touches makes can never come out closer.
  const double reach = double(c.half.x + s.half.x) * tuning.sizeJudgement;
  const double margin = 1e-3 * (1 + std::fabs(double(s.centre.x)) + std::fabs(double(c.centre.x)) +
                                std::fabs(double(s.velocity.x)) * tuning.horizon + reach);
  const double start = double(s.centre.x) - c.centre.x;
  const double end = start + double(s.velocity.x) * tuning.horizon;
  const double far = reach + margin;
  return !((start > far && end > far) || (start < -far && end < -far));
}

bool ShouldTurn(const DodgeScene& scene, const DodgeTuning& tuning) {
  if (scene.character.velocity.y == 0) return false;
  // Any way through the horizon that does not need a tap now: no tap yet.
  float bestWithoutTap = TimeToHit(scene, -1, tuning);
  for (float at = tuning.reaction; at < tuning.horizon && bestWithoutTap < tuning.horizon; at += tuning.reaction)
    bestWithoutTap = std::max(bestWithoutTap, TimeToHit(scene, at, tuning));
  if (bestWithoutTap >= tuning.horizon) return false;
  // A tie means no tap: turning now must be strictly better.
  return TimeToHit(scene, 0, tuning) > bestWithoutTap;
}

}  // namespace brinewick
