#include "engine/core/Random.h"

#include <cmath>

#include "engine/core/SteadyMath.h"

namespace eng {

void Random::Seed(uint32_t seed) {
  // Same initialisation shape as the usual engine xorshift128: a linear sequence.
  x_ = seed;
  y_ = x_ * 1812433253u + 1;
  z_ = y_ * 1812433253u + 1;
  w_ = z_ * 1812433253u + 1;
  if ((x_ | y_ | z_ | w_) == 0) w_ = 1;
}

void Random::SetState(const State& s) {
  x_ = s.x;
  y_ = s.y;
  z_ = s.z;
  w_ = s.w;
  if ((x_ | y_ | z_ | w_) == 0) w_ = 1;  // all zero would stay zero for ever
}

uint32_t Random::NextU32() {
  uint32_t t = x_ ^ (x_ << 11);
  x_ = y_;
  y_ = z_;
  z_ = w_;
  w_ = w_ ^ (w_ >> 19) ^ t ^ (t >> 8);
  return w_;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (minInclusive == maxExclusive) return minInclusive;
  if (maxExclusive < minInclusive) {
    // (max, min]: mirror the usual behaviour for swapped bounds.
    uint32_t span = uint32_t(int64_t(minInclusive) - maxExclusive);
    return int(int64_t(maxExclusive) + 1 + NextU32() % span);
  }
  uint32_t span = uint32_t(int64_t(maxExclusive) - minInclusive);
  return int(int64_t(minInclusive) + NextU32() % span);
}

float Random::Value() {
  // 23 bits of mantissa over [0, 2^23 - 1] so that 1.0 is reachable.
  return float(NextU32() & 0x7FFFFFu) / float(0x7FFFFFu);
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

Vec2 Random::InsideUnitCircle() {
  float angle = Value() * 2 * kPi;
  float r = std::sqrt(Value());
  return {eng::SteadyCos(angle) * r, eng::SteadySin(angle) * r};
}

}  // namespace eng
