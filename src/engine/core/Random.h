#pragma once
// The engine's one seeded generator (xorshift128). As in common game engines, an
// integer range excludes its maximum and a float range includes both ends.
#include <cstdint>

#include "engine/core/Math.h"

namespace eng {

class Random {
 public:
  explicit Random(uint32_t seed = 1) { Seed(seed); }
  void Seed(uint32_t seed);

  // [minInclusive, maxExclusive); equal bounds give min; swapped bounds give (max, min].
  int Range(int minInclusive, int maxExclusive);
  // [min, max], both ends possible.
  float Range(float minInclusive, float maxInclusive);
  // [0, 1], both ends possible.
  float Value();
  Vec2 InsideUnitCircle();
  uint32_t NextU32();

  // The whole generator, so a run can be played again from where it began.
  struct State {
    uint32_t x, y, z, w;
  };
  State state() const { return {x_, y_, z_, w_}; }
  void SetState(const State& s);

 private:
  uint32_t x_, y_, z_, w_;
};

}  // namespace eng
