#include "BotDodge.h"

#include <algorithm>
#include <cmath>

namespace brinewick {
namespace {

bool Touches(const DodgeBody& c, float cy, const DodgeBody& s, float t, float judgement) {
  float sx = s.centre.x + s.velocity.x * t;
  float sy = s.centre.y + s.velocity.y * t;
  return std::fabs(sx - c.centre.x) <= (c.half.x + s.half.x) * judgement &&
         std::fabs(sy - cy) <= (c.half.y + s.half.y) * judgement;
}

}  // namespace

float TimeToHit(const DodgeScene& scene, float turnAt, const DodgeTuning& tuning) {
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
  return TimeToHit(scene, 0, tuning) > bestWithoutTap;
}

}  // namespace brinewick
