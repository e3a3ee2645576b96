#pragma once
// Easing curves: plain functions of normalised time t in [0, 1] that give 0 at t = 0 and
// 1 at t = 1 (Robert Penner's equations). Back and elastic curves leave [0, 1] in between.
#include <cstdint>

namespace eng {

enum class Ease : uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// What a tween uses when nobody names a curve.
constexpr Ease kDefaultEase = Ease::OutQuad;
constexpr float kDefaultOvershoot = 1.70158f;
constexpr float kDefaultElasticAmplitude = 1.0f;

// The curve's own parameter when none is given: the overshoot of Back curves, the
// amplitude of Elastic ones, 0 for the rest.
float DefaultEaseParameter(Ease ease);

// overshootOrAmplitude: Back's overshoot, or Elastic's amplitude (below 1 counts as 1).
// period: Elastic's period; 0 picks the curve's own (0.3, or 0.45 for InOutElastic).
// t outside [0, 1] is clamped.
float EvaluateEase(Ease ease, float t, float overshootOrAmplitude, float period = 0);
inline float EvaluateEase(Ease ease, float t) { return EvaluateEase(ease, t, DefaultEaseParameter(ease)); }

const char* EaseName(Ease ease);

}  // namespace eng
