/*
 * Computes easing curves as pure functions of their arguments. EvaluateEase settles both ends
 * first, then switches to a closed formula or to a helper for powers, bounces and elastic swings,
 * so the formulas need only hold strictly between 0 and 1. Several in and in-out forms are
 * mirrored or halved copies of an out curve.
 */
#include "engine/tween/Easing.h"

#include <cmath>
#include <iterator>

#include "engine/core/Math.h"
#include "engine/core/SteadyMath.h"

namespace eng {
namespace {

constexpr float kTwoPi = 2 * kPi;

float Power(float t, int n) {
  float r = 1;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}
float InPower(float t, int n) { return Power(t, n); }
float OutPower(float t, int n) { return 1 - Power(1 - t, n); }
float InOutPower(float t, int n) {
  // The factor 2^(n-1) makes the halves meet at 0.5: for n = 2 and t = 0.5 the first gives 2 *
  // 0.25 and the second 1 - 1/2.
  return t < 0.5f ? Power(2, n - 1) * Power(t, n) : 1 - Power(-2 * t + 2, n) / 2;
}

// Four parabolas of equal curvature. As n is d squared, the first reaches 1 at t = 1/d; each later
// one is centred between two touches and raised so that it meets 1 there. The second, for example,
// bottoms at 0.75 and at t = 2/d adds n * (0.5/d)^2 = 0.25.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Penner's elastic: the phase shift s keeps the curve through 0 and 1 for any amplitude.
float ElasticShift(float& amplitude, float period) {
  // An amplitude below 1 would put 1/amplitude outside asin's domain. It is raised in the caller's
  // variable too, and a quarter period is what asin(1) would give.
  if (amplitude < 1) {
    amplitude = 1;
    return period / 4;
  }
  return period / kTwoPi * eng::SteadyAsin(1 / amplitude);
}

float InElastic(float t, float a, float p) {
  if (p <= 0) p = 0.3f;
  float s = ElasticShift(a, p);
  t -= 1;
  // At the end t is 0 and the sine is -1/a, so the result is 1. At the beginning the envelope is
  // still 2^-10, not 0, which is why EvaluateEase returns exact ends itself.
  return -(a * eng::SteadyExp2(10 * t) * eng::SteadySin((t - s) * kTwoPi / p));
}

float OutElastic(float t, float a, float p) {
  if (p <= 0) p = 0.3f;
  float s = ElasticShift(a, p);
  return a * eng::SteadyExp2(-10 * t) * eng::SteadySin((t - s) * kTwoPi / p) + 1;
}

float InOutElastic(float t, float a, float p) {
  if (p <= 0) p = 0.3f * 1.5f;
  float s = ElasticShift(a, p);
  // Time now runs from -1 to 1: the swing grows up to 0 and decays after it, and both branches
  // give 0.5 at 0.
  t = t * 2 - 1;
  if (t < 0) return -0.5f * (a * eng::SteadyExp2(10 * t) * eng::SteadySin((t - s) * kTwoPi / p));
  return a * eng::SteadyExp2(-10 * t) * eng::SteadySin((t - s) * kTwoPi / p) * 0.5f + 1;
}

}  // namespace

float DefaultEaseParameter(Ease ease) {
  switch (ease) {
    case Ease::InBack:
    case Ease::OutBack:
    case Ease::InOutBack:
      return kDefaultOvershoot;
    case Ease::InElastic:
    case Ease::OutElastic:
    case Ease::InOutElastic:
      return kDefaultElasticAmplitude;
    default:
      return 0;
  }
}

// The negated test also sends a NaN time to 0. Past the two end checks t lies strictly inside (0,
// 1), which keeps the square roots of the Circ curves away from negative input.
float EvaluateEase(Ease ease, float t, float k, float period) {
  // Exact ends, so a finished tween lands on its end value whatever the curve.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - eng::SteadyCos(t * kPi / 2);
    case Ease::OutSine: return eng::SteadySin(t * kPi / 2);
    case Ease::InOutSine: return -(eng::SteadyCos(kPi * t) - 1) / 2;
    case Ease::InQuad: return InPower(t, 2);
    case Ease::OutQuad: return OutPower(t, 2);
    case Ease::InOutQuad: return InOutPower(t, 2);
    case Ease::InCubic: return InPower(t, 3);
    case Ease::OutCubic: return OutPower(t, 3);
    case Ease::InOutCubic: return InOutPower(t, 3);
    case Ease::InQuart: return InPower(t, 4);
    case Ease::OutQuart: return OutPower(t, 4);
    case Ease::InOutQuart: return InOutPower(t, 4);
    case Ease::InQuint: return InPower(t, 5);
    case Ease::OutQuint: return OutPower(t, 5);
    case Ease::InOutQuint: return InOutPower(t, 5);
    case Ease::InExpo: return eng::SteadyExp2(10 * t - 10);
    case Ease::OutExpo: return 1 - eng::SteadyExp2(-10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? eng::SteadyExp2(20 * t - 10) / 2 : (2 - eng::SteadyExp2(-20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    // Negative while t is below k / (k + 1), about 0.63 for the default overshoot; that is the
    // pull back before the move.
    case Ease::InBack: return (k + 1) * t * t * t - k * t * t;
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + (k + 1) * u * u * u + k * u * u;
    }
    case Ease::InOutBack: {
      // Whatever k is, the halves meet at 0.5: the terms in c cancel at u = 1 and, after the
      // shift, at u = -1.
      float c = k * 1.525f;
      float u = 2 * t;
      if (u < 1) return u * u * ((c + 1) * u - c) / 2;
      u -= 2;
      return (u * u * ((c + 1) * u + c) + 2) / 2;
    }
    case Ease::InElastic: return InElastic(t, k, period);
    case Ease::OutElastic: return OutElastic(t, k, period);
    case Ease::InOutElastic: return InOutElastic(t, k, period);
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only by a value outside the enum, which then runs as linear.
  return t;
}

const char* EaseName(Ease ease) {
  // Indexed by the enum's value, so the order must match Ease exactly; a value past the table
  // yields "?".
  static constexpr const char* kNames[] = {
      "Linear",     "InSine",     "OutSine",      "InOutSine",  "InQuad",    "OutQuad",
      "InOutQuad",  "InCubic",    "OutCubic",     "InOutCubic", "InQuart",   "OutQuart",
      "InOutQuart", "InQuint",    "OutQuint",     "InOutQuint", "InExpo",    "OutExpo",
      "InOutExpo",  "InCirc",     "OutCirc",      "InOutCirc",  "InBack",    "OutBack",
      "InOutBack",  "InElastic",  "OutElastic",   "InOutElastic", "InBounce", "OutBounce",
      "InOutBounce"};
  auto i = size_t(ease);
  return i < std::size(kNames) ? kNames[i] : "?";
}

}  // namespace eng
