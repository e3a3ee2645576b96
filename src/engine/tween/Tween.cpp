/*
 * Turns a node's playhead into a value of its property. CaptureStart has to run before ApplyAt,
 * because it fixes the start, end and change, or a shake's waypoints, that ApplyAt combines with
 * the eased progress and hands to the setter. All state lives in the node, and Reset prepares that
 * node for reuse without giving up its buffers.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/SteadyMath.h"

namespace eng {

void Tween::Reset() {
  std::string keepId = std::move(id);
  std::string keepProperty = std::move(materialProperty);
  std::vector<Vec3> keepPoints = std::move(shakePoints);
  std::vector<uint32_t> keepChildren = std::move(children);
  // Handles are checked against the generation, so falling back to 0 could make a stale handle
  // match again.
  uint32_t keepGeneration = generation;
  *this = Tween{};
  keepId.clear();
  keepProperty.clear();
  keepPoints.clear();
  keepChildren.clear();
  id = std::move(keepId);
  materialProperty = std::move(keepProperty);
  shakePoints = std::move(keepPoints);
  children = std::move(keepChildren);
  generation = keepGeneration;
}

namespace {

// Each waypoint swings to the far side of the previous one, turned by up to `randomness`
// degrees in the x/y plane; z (a 2D rotation) flips sign and loses up to randomness/180
// of its reach. The path starts and ends at zero, so a shake ends where it began.
void BuildShakePath(Tween& t, Random& random) {
  // Two segments at least, so one waypoint lies between the zero ends. A vibrato of 10 over 0.5 s
  // gives 5 segments, and with fadeOut the inner points scale by 0.8, 0.6, 0.4 and 0.2.
  int segments = std::max(2, int(float(t.vibrato) * t.duration));
  t.shakePoints.clear();
  t.shakePoints.reserve(size_t(segments) + 1);
  t.shakePoints.push_back(Vec3::Zero());
  float angle = random.Range(0.0f, 360.0f);
  float zSign = random.Range(0, 2) == 0 ? -1.0f : 1.0f;
  for (int i = 1; i < segments; ++i) {
    if (i > 1) {
      angle += 180 + random.Range(-t.randomness, t.randomness);
      zSign = -zSign;
    }
    float fade = t.fadeOut ? 1 - float(i) / float(segments) : 1;
    float a = angle * kDeg2Rad;
    float zReach = random.Range(1 - t.randomness / 180, 1.0f);
    Vec3 s = t.shakeStrength;
    t.shakePoints.push_back(Vec3(s.x * eng::SteadyCos(a), s.y * eng::SteadySin(a), s.z * zSign * zReach) * fade);
  }
  t.shakePoints.push_back(Vec3::Zero());
}

Vec3 ShakeOffset(const Tween& t, float progress) {
  auto segments = int(t.shakePoints.size()) - 1;
  float x = progress * float(segments);
  // Progress 1 makes x equal to segments; the cap keeps i + 1 a valid index and leaves f at 1.
  int i = std::min(int(x), segments - 1);
  float f = x - float(i);
  f = (1 - eng::SteadyCos(kPi * f)) / 2;  // ease into each turn
  return Lerp(t.shakePoints[size_t(i)], t.shakePoints[size_t(i) + 1], f);
}

}  // namespace

void CaptureStart(Tween& t, Object* target, Random& random) {
  t.started = true;
  if (t.kind != TweenKind::Property && t.kind != TweenKind::Shake) return;
  TweenValue current = t.fromValue;
  // Without a getter, or with an explicit from value, fromValue is the start.
  if (t.get && !t.hasFrom) current = t.get(t, target);
  t.applied = {};
  if (t.kind == TweenKind::Shake) {
    t.start = t.end = current;
    BuildShakePath(t, random);
    return;
  }
  if (t.isFrom) {
    // A relative From tween with current value 10 and endValue 5 runs from 15 back to 10. The
    // start is written at once, so the target jumps there as the tween starts.
    t.start = t.relative ? current + t.endValue : t.endValue;
    t.end = current;
    if (t.set) t.set(t, target, t.start);
  } else {
    t.start = current;
    t.end = t.relative ? current + t.endValue : t.endValue;
  }
  t.change = t.end - t.start;
}

float EasedProgress(const Tween& t, int loop, double pos) {
  // A node without duration counts as being at its end.
  float n = t.duration > 0 ? Clamp01(float(pos / t.duration)) : 1.0f;
  // Mirrored before easing, so the way back retraces the same curve: a quarter into loop 1 shows
  // what three quarters of loop 0 did.
  if (t.loopType == LoopType::Yoyo && (loop & 1)) n = 1 - n;
  if (t.customEase) return t.customEase(n);
  return EvaluateEase(t.ease, n, t.easeParameter, t.easePeriod);
}

void ApplyAt(Tween& t, Object* target, int loop, double pos) {
  if (!t.set) return;
  float e = EasedProgress(t, loop, pos);
  if (t.kind == TweenKind::Shake) {
    // At or beyond either end the captured start is written unchanged, even when the ease
    // overshoots.
    if (e <= 0 || e >= 1 || t.shakePoints.size() < 2)
      t.set(t, target, t.start);
    else
      t.set(t, target, t.start + TweenValue::Of(ShakeOffset(t, e)));
    return;
  }
  if (t.kind != TweenKind::Property) return;
  if (t.blendable) {
    // Add this tween's change since last time, so other blendable tweens keep theirs.
    TweenValue share = e == 1 ? t.change : t.change * e;
    TweenValue current = t.get ? t.get(t, target) : t.start + t.applied;
    // With change 10, an eased progress going from 0.3 to 0.5 adds 5 - 3 = 2 to whatever the
    // property holds now.
    t.set(t, target, current + share - t.applied);
    t.applied = share;
    return;
  }
  // The ends use the stored values, since start + change can miss end by a rounding error.
  TweenValue v = e == 1 ? t.end : e == 0 ? t.start : t.start + t.change * e;
  t.set(t, target, v);
}

}  // namespace eng
