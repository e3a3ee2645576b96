#pragma once
// The bounds of one verification: a step budget from the recorded death and a CPU-time
// limit of the thread that simulates. A run past either is unverifiable at once; it is
// never handed to another worker to cost as much again.
#include <cstdint>
#include <ctime>

namespace board {

struct VerifyLimits {
  // Steps allowed besides the run up to its recorded death: the menus up to play (a
  // minute at most), the overtime after the death and the death sequence, with room.
  std::int64_t stepsBesidesRun = 60 * 60 + 60 * 10 + 60 * 5 + 60;
  std::int64_t cpuMs = 10000;
};

class RunBudget {
 public:
  RunBudget(const VerifyLimits& limits, std::uint32_t deathStep);
  // Counts one step; false once the steps or the thread's CPU time are spent.
  bool Step();
  // Why the budget ran out (empty while it has not).
  const char* Exhausted() const { return exhausted_; }

 private:
  static std::int64_t ThreadCpuUs();

  std::int64_t stepsLeft_;
  std::int64_t cpuDeadlineUs_;
  std::int64_t steps_ = 0;
  const char* exhausted_ = "";
};

}  // namespace board
