/*
 * Checks the easing curves by calling EvaluateEase directly, with no engine or frames involved.
 * One test takes every curve through its exact end values and the clamping beyond them, a table
 * pins single points, and another test ties the Out and InOut curves of a family to its In curve
 * at many points. The last one covers the optional shape arguments, which are passed only to Back
 * and Elastic. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/tween/Easing.h"

namespace {

using eng::Ease;
using eng::EvaluateEase;

// Kept by hand: a new curve missing from this list gets no check of its end values.
constexpr Ease kAll[] = {
    Ease::Linear,     Ease::InSine,     Ease::OutSine,      Ease::InOutSine,  Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad,  Ease::InCubic,    Ease::OutCubic,     Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart, Ease::InQuint,    Ease::OutQuint,     Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo,  Ease::InCirc,     Ease::OutCirc,      Ease::InOutCirc,  Ease::InBack,    Ease::OutBack,
    Ease::InOutBack,  Ease::InElastic,  Ease::OutElastic,   Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce};

TEST(Easing, EveryCurveRunsExactlyFromZeroToOne) {
  for (Ease e : kAll) {
    SCOPED_TRACE(eng::EaseName(e));
    // Equality is exact here, which a bare formula may not give: 2^(10(t-1)), the usual
    // exponential In curve, is 1/1024 at 0.
    EXPECT_EQ(EvaluateEase(e, 0), 0.0f);
    EXPECT_EQ(EvaluateEase(e, 1), 1.0f);
    EXPECT_EQ(EvaluateEase(e, -0.5f), 0.0f);  // clamped
    EXPECT_EQ(EvaluateEase(e, 1.5f), 1.0f);
  }
}

TEST(Easing, KnownPoints) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // The InOut rows at 0.25 are half the In value at 0.5: InQuad gives 0.25, so InOutQuad gives
  // 0.125. InBack follows from t^2((s+1)t - s) with s = 1.70158: 0.25 * (1.35079 - 1.70158) =
  // -0.0876975.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InSine, 0.5f, 0.2928932f},       {Ease::OutSine, 0.5f, 0.7071068f},
      {Ease::InOutSine, 0.25f, 0.1464466f},
      {Ease::InQuad, 0.5f, 0.25f},            {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},       {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},          {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},         {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.25f, 0.03125f},
      {Ease::InQuint, 0.5f, 0.03125f},        {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutQuint, 0.25f, 0.015625f},
      {Ease::InExpo, 0.5f, 0.03125f},         {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InCirc, 0.5f, 0.1339746f},       {Ease::OutCirc, 0.5f, 0.8660254f},
      {Ease::InOutCirc, 0.25f, 0.0669873f},
      {Ease::InBack, 0.5f, -0.0876975f},      {Ease::OutBack, 0.5f, 1.0876975f},  // overshoots past 1
      {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::InElastic, 0.5f, -0.015625f},    {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InOutElastic, 0.5f, 0.5f},
      {Ease::InBounce, 0.5f, 0.234375f},      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InOutBounce, 0.25f, 0.1171875f}, {Ease::OutBounce, 0.2f, 0.3025f},
  };
  for (const Case& c : cases) {
    // Some curves have two rows, so the trace gives the time as well as the name.
    SCOPED_TRACE(std::string(eng::EaseName(c.ease)) + " at " + std::to_string(c.t));
    EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f);
  }
}

// Out is In mirrored, and InOut is In squeezed into the first half: this holds for every
// family, so a slip in any one formula shows up somewhere along the curve.
TEST(Easing, FamiliesAreMirrorsOfTheirInCurve) {
  // Back and Elastic have no rows here; a family added to the table must obey the mirror and
  // halving rules below.
  const Ease families[][3] = {
      {Ease::InSine, Ease::OutSine, Ease::InOutSine},       {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
      {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},    {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
      {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},    {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
      {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},       {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
  };
  for (auto& f : families) {
    SCOPED_TRACE(eng::EaseName(f[0]));
    for (float t = 0.05f; t < 1; t += 0.05f) {
      // For InQuad at t = 0.2 this is 0.04, so OutQuad at 0.8 must be 0.96, and InOutQuad must be
      // 0.02 at 0.1 and 0.98 at 0.9.
      float in = EvaluateEase(f[0], t);
      EXPECT_NEAR(EvaluateEase(f[1], 1 - t), 1 - in, 1e-5f);
      EXPECT_NEAR(EvaluateEase(f[2], t / 2), in / 2, 1e-5f);
      EXPECT_NEAR(EvaluateEase(f[2], 1 - t / 2), 1 - in / 2, 1e-5f);
    }
  }
}

TEST(Easing, BackOvershootAndElasticAmplitudeShapeTheCurve) {
  // Without overshoot, Back is a plain cubic.
  EXPECT_NEAR(EvaluateEase(Ease::InBack, 0.6f, 0), 0.216f, 1e-6f);
  // More overshoot lifts the curve further above 1: at 0.6 an overshoot of 3 gives 1.224, the
  // default about 1.099.
  EXPECT_GT(EvaluateEase(Ease::OutBack, 0.6f, 3), EvaluateEase(Ease::OutBack, 0.6f));

  // Samples the curve about a thousand times and keeps the highest value, since amplitude shows in
  // the swing above 1 and not at the ends.
  auto peak = [](float amplitude) {
    float best = 0;
    for (float t = 0; t <= 1; t += 0.001f) best = std::max(best, EvaluateEase(Ease::OutElastic, t, amplitude));
    return best;
  };
  EXPECT_GT(peak(1), 1.3f);
  EXPECT_GT(peak(2), peak(1) + 0.3f);
  EXPECT_NEAR(peak(0.5f), peak(1), 1e-6f);  // below 1 counts as 1
  // A longer period swings fewer times.
  EXPECT_NE(EvaluateEase(Ease::OutElastic, 0.3f, 1, 0.6f), EvaluateEase(Ease::OutElastic, 0.3f, 1));
}

}  // namespace
