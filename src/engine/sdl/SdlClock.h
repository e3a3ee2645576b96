#pragma once
// Real time for a frame loop: SDL's performance counter, and the loop's waits.
#include <cstdint>

namespace eng::sdl {

uint64_t PerformanceTicks();
double TicksToSeconds(uint64_t ticks);
// The thread sleeps (the rest of a frame where vsync does not wait).
void SleepMilliseconds(uint32_t ms);
// Up to ms until an event arrives, which stays queued for the next poll (a minimised or
// paused window draws nothing meanwhile).
void WaitForEvent(int ms);

}  // namespace eng::sdl
