#include "RunBudget.h"

namespace board {

RunBudget::RunBudget(const VerifyLimits& limits, std::uint32_t deathStep)
    : stepsLeft_(limits.stepsBesidesRun + std::int64_t(deathStep)), cpuDeadlineUs_(ThreadCpuUs() + limits.cpuMs * 1000) {}

std::int64_t RunBudget::ThreadCpuUs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return std::int64_t(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

bool RunBudget::Step() {
  if (*exhausted_) return false;
  if (--stepsLeft_ < 0) {
    exhausted_ = "step budget";
    return false;
  }
  // The clock is cheap but not free: a look every 32 steps is a fraction of a millisecond late.
  if (++steps_ % 32 == 0 && ThreadCpuUs() > cpuDeadlineUs_) {
    exhausted_ = "CPU-time limit";
    return false;
  }
  return true;
}

}  // namespace board
