#pragma once
// Counters and totals stop at the ends of int instead of wrapping: a total at its limit
// stays there, and an edited or remote value can never turn a sum negative.
#include <climits>

namespace eng {

constexpr int SaturatingAdd(int a, int b) {
  int sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT_MAX : INT_MIN;
  return sum;
}

constexpr int SaturatingSub(int a, int b) {
  int diff = 0;
  if (__builtin_sub_overflow(a, b, &diff)) return b < 0 ? INT_MAX : INT_MIN;
  return diff;
}

}  // namespace eng
