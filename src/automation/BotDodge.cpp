#include "automation/BotDodge.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brinewick {
namespace {

bool Touches(const DodgeBody& c, float cy, const DodgeBody& s, float t, float judgement) {
  float sx = s.centre.x + s.velocity.x * t;
  float sy = s.centre.y + s.velocity.y * t;
  return std::fabs(sx - c.centre.x) <= (c.half.x + s.half.x) * judgement &&
         std::fabs(sy - cy) <= (c.half.y + s.half.y) * judgement;
}

// Where the character is, step by step: it turns once after turnAt (none when negative)
// and bounces off the gates.
struct CharacterPath {
  CharacterPath(const DodgeScene& scene, float turnAt, float step)
      : scene(scene), turnAt(turnAt), step(step), y(scene.character.centre.y), vy(scene.character.velocity.y),
        turned(turnAt < 0) {}
  void Step(float t) {
    if (!turned && t > turnAt) {
      vy = -vy;
      turned = true;
    }
    y += vy * step;
    if (vy > 0 && scene.upperTurn && y >= *scene.upperTurn) {
      y = *scene.upperTurn;
      vy = -vy;
    } else if (vy < 0 && scene.lowerTurn && y <= *scene.lowerTurn) {
      y = *scene.lowerTurn;
      vy = -vy;
    }
  }
  const DodgeScene& scene;
  const float turnAt, step;
  float y, vy;
  bool turned;
};

// The straightforward walk (for pools too big for the windows): each step the character
// moves, then every shark is tried.
float WalkEveryStep(const DodgeScene& scene, float turnAt, const DodgeTuning& tuning) {
  const DodgeBody& c = scene.character;
  CharacterPath path(scene, turnAt, tuning.step);
  for (float t = tuning.step; t <= tuning.horizon; t += tuning.step) {
    path.Step(t);
    for (const DodgeBody& s : scene.sharks)
      if (Touches(c, path.y, s, t, tuning.sizeJudgement)) return t;
  }
  return tuning.horizon;
}

constexpr size_t kMaxSharks = 64;  // more take the straightforward walk

// When the shark can be within reach of the character, worked in double with a margin
// far above float rounding, so at any moment outside it the float sums Touches makes are
// out of reach too. Across: the character keeps its x and the shark's moves in a line.
// Up and down, from between the gates: the character moves at most |vy| a second (turns
// only reverse it, gates only hold it back), so a shark that far above or below cannot be
// reached sooner. (From beyond a gate the first step jumps to it: no such bound.)
struct Window {
  double enter, leave;
};
Window ReachWindow(const DodgeScene& scene, const DodgeBody& s, const DodgeTuning& tuning) {
  const DodgeBody& c = scene.character;
  constexpr double kAlways = std::numeric_limits<double>::infinity();
  constexpr Window kNever{kAlways, -kAlways};
  Window w{-kAlways, kAlways};
  const double reach = double(c.half.x + s.half.x) * tuning.sizeJudgement;
  const double start = double(s.centre.x) - c.centre.x;
  const double vx = s.velocity.x;
  const double margin = 1e-3 * (1 + std::fabs(double(s.centre.x)) + std::fabs(double(c.centre.x)) +
                                std::fabs(vx) * tuning.horizon + reach);
  const double far = reach + margin;
  if (vx == 0) {
    if (std::fabs(start) > far) return kNever;
  } else {
    double enter = (-far - start) / vx, leave = (far - start) / vx;
    if (enter > leave) std::swap(enter, leave);
    if (std::isfinite(enter) && std::isfinite(leave)) w = {enter, leave};
  }
  const double reachY = double(c.half.y + s.half.y) * tuning.sizeJudgement;
  const double gap = std::fabs(double(s.centre.y) - c.centre.y);
  const double closing = std::fabs(double(c.velocity.y)) + std::fabs(double(s.velocity.y));
  const double marginY = 1e-3 * (1 + std::fabs(double(s.centre.y)) + std::fabs(double(c.centre.y)) +
                                 closing * tuning.horizon + reachY);
  const double farY = reachY + marginY;
  const bool betweenGates = (!scene.upperTurn || c.centre.y <= *scene.upperTurn) &&
                            (!scene.lowerTurn || c.centre.y >= *scene.lowerTurn);
  if (betweenGates && gap > farY) {
    if (closing == 0) return kNever;
    const double enter = (gap - farY) / closing;
    if (std::isfinite(enter)) w.enter = std::max(w.enter, enter);
  }
  return w;
}

}  // namespace

// The same answer as WalkEveryStep, bit for bit: the same float steps, but each shark is
// tried only inside its reach window, and the walk ends once every window has closed.
float TimeToHit(const DodgeScene& scene, float turnAt, const DodgeTuning& tuning) {
  if (scene.sharks.size() > kMaxSharks) return WalkEveryStep(scene, turnAt, tuning);
  const DodgeBody& c = scene.character;
  Window windows[kMaxSharks];
  double lastLeave = -std::numeric_limits<double>::infinity();
  for (size_t i = 0; i < scene.sharks.size(); ++i) {
    windows[i] = ReachWindow(scene, scene.sharks[i], tuning);
    if (windows[i].enter <= windows[i].leave) lastLeave = std::max(lastLeave, windows[i].leave);
  }
  CharacterPath path(scene, turnAt, tuning.step);
  for (float t = tuning.step; t <= tuning.horizon && t <= lastLeave; t += tuning.step) {
    path.Step(t);
    for (size_t i = 0; i < scene.sharks.size(); ++i)
      if (t >= windows[i].enter && t <= windows[i].leave && Touches(c, path.y, scene.sharks[i], t, tuning.sizeJudgement))
        return t;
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
