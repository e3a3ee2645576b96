// SteadyMath: close to libm everywhere the game looks, exact where it must be, and the
// float rules the build promises do hold in the simulation's own code.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/FloatRules.h"
#include "engine/core/SteadyMath.h"

TEST(SteadyMath, FollowsLibmToADoublesPrecision) {
  for (double x = -40; x <= 40; x += 0.0371) {
    EXPECT_NEAR(eng::SteadySin(x), std::sin(x), 1e-14) << x;
    EXPECT_NEAR(eng::SteadyCos(x), std::cos(x), 1e-14) << x;
  }
  for (double x = -30; x <= 30; x += 0.0173) EXPECT_NEAR(eng::SteadyExp2(x) / std::exp2(x), 1, 1e-14) << x;
  for (double x = -1; x <= 1; x += 0.00731) EXPECT_NEAR(eng::SteadyAsin(x), std::asin(x), 1e-14) << x;
}

TEST(SteadyMath, ExactCasesAndEdges) {
  struct Case {
    const char* what;
    double got, want;
  };
  const Case cases[] = {
      {"sin 0", eng::SteadySin(0.0), 0},      {"cos 0", eng::SteadyCos(0.0), 1},
      {"2^0", eng::SteadyExp2(0.0), 1},       {"2^10", eng::SteadyExp2(10.0), 1024},
      {"2^-10", eng::SteadyExp2(-10.0), 1.0 / 1024}, {"2^-2000", eng::SteadyExp2(-2000.0), 0},
      {"asin 1", eng::SteadyAsin(1.0), 1.5707963267948966}, {"asin 0", eng::SteadyAsin(0.0), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  EXPECT_TRUE(std::isinf(eng::SteadyExp2(2000.0)));
  EXPECT_TRUE(std::isnan(eng::SteadySin(INFINITY)));
  EXPECT_TRUE(std::isnan(eng::SteadyAsin(1.5)));
}

TEST(FloatRules, TheSimulationIsBuiltWithoutContraction) { EXPECT_TRUE(eng::MultiplyAddIsUnfused()); }
