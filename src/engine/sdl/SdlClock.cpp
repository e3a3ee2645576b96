/*
 * Thin wrappers over SDL's timer and event wait; raw ticks become seconds only when divided by the
 * counter's frequency.
 */
#include "engine/sdl/SdlClock.h"

#include <SDL.h>

namespace eng::sdl {

uint64_t PerformanceTicks() { return SDL_GetPerformanceCounter(); }

double TicksToSeconds(uint64_t ticks) { return double(ticks) / double(SDL_GetPerformanceFrequency()); }

void SleepMilliseconds(uint32_t ms) { SDL_Delay(ms); }

void WaitForEvent(int ms) { SDL_WaitEventTimeout(nullptr, ms); }

}  // namespace eng::sdl
