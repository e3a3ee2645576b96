#include "engine/core/SteadyMath.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/FloatRules.h"

namespace eng {
namespace {

constexpr double kTwoOverPi = 0.63661977236758134308;
// pi/2 in three parts, each exact in a double times any quadrant count below 2^20.
constexpr double kPio2Hi = 1.57079632673412561417;
constexpr double kPio2Mid = 6.07710050650619224932e-11;
constexpr double kPio2Lo = 2.02226624879595063154e-21;
constexpr double kLn2 = 0.69314718055994530942;
constexpr double kHalfPi = 1.57079632679489661923;

// sin r and cos r for |r| <= pi/4, by their Taylor series to r^19 and r^18.
double SinPoly(double r) {
  const double r2 = r * r;
  double term = r, sum = r;
  for (int n = 1; n <= 9; ++n) {
    term = -term * r2 / double((2 * n) * (2 * n + 1));
    sum += term;
  }
  return sum;
}

double CosPoly(double r) {
  const double r2 = r * r;
  double term = 1, sum = 1;
  for (int n = 1; n <= 9; ++n) {
    term = -term * r2 / double((2 * n - 1) * (2 * n));
    sum += term;
  }
  return sum;
}

// x = k * pi/2 + r; the quadrant k mod 4 and r.
double Reduce(double x, int& quadrant) {
  const double k = std::floor(x * kTwoOverPi + 0.5);
  quadrant = int(int64_t(std::fmod(k, 4.0) + 4.0) & 3);
  return ((x - k * kPio2Hi) - k * kPio2Mid) - k * kPio2Lo;
}

}  // namespace

bool MultiplyAddIsUnfused() {
  // 1 + 2^-27 squared needs 2^-54 more than a double holds: fused, it keeps it.
  volatile double a = 1.0 + 0x1p-27, c = -(1.0 + 0x1p-26);
  const double fused = a * a + c;
  return fused == 0.0;
}

double SteadySin(double x) {
  if (!std::isfinite(x)) return x - x;
  int q = 0;
  const double r = Reduce(x, q);
  switch (q) {
    case 0: return SinPoly(r);
    case 1: return CosPoly(r);
    case 2: return -SinPoly(r);
    default: return -CosPoly(r);
  }
}

double SteadyCos(double x) {
  if (!std::isfinite(x)) return x - x;
  int q = 0;
  const double r = Reduce(x, q);
  switch (q) {
    case 0: return CosPoly(r);
    case 1: return -SinPoly(r);
    case 2: return -CosPoly(r);
    default: return SinPoly(r);
  }
}

double SteadyExp2(double x) {
  if (std::isnan(x)) return x;
  if (x > 1024) return std::numeric_limits<double>::infinity();
  if (x < -1080) return 0;
  const double n = std::floor(x + 0.5);
  const double t = (x - n) * kLn2;  // |t| <= ln2 / 2
  double term = 1, sum = 1;
  for (int i = 1; i <= 16; ++i) {
    term = term * t / double(i);
    sum += term;
  }
  return std::ldexp(sum, int(n));  // exact: only the exponent changes
}

double SteadyAsin(double x) {
  if (!(x >= -1 && x <= 1)) return std::numeric_limits<double>::quiet_NaN();
  const double a = x < 0 ? -x : x;
  double result;
  if (a <= 0.5) {
    // asin a = sum c_n a^(2n+1), c_0 = 1, c_(n+1) = c_n (2n+1)^2 / ((2n+2)(2n+3)).
    const double a2 = a * a;
    double power = a, coefficient = 1, sum = a;
    for (int n = 0; n < 40; ++n) {
      coefficient = coefficient * double((2 * n + 1) * (2 * n + 1)) / double((2 * n + 2) * (2 * n + 3));
      power *= a2;
      sum += coefficient * power;
    }
    result = sum;
  } else {
    result = kHalfPi - 2 * SteadyAsin(std::sqrt((1 - a) / 2));
  }
  return x < 0 ? -result : result;
}

}  // namespace eng
