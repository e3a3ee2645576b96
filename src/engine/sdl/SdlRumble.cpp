/*
 * Plays new haptic pulses on the controller, with seen_ counting those already dealt with.
 */
#include "engine/sdl/SdlRumble.h"

#include <SDL.h>

namespace eng::sdl {

void SdlRumble::Update(Haptics& haptics, SDL_GameController* controller) {
  const auto& pulses = haptics.pulses();
  if (!started_) {
    started_ = true;
    seen_ = pulses.size();  // pulses from before the window are history
  }
  haptics.supported = controller && SDL_GameControllerHasRumble(controller);
  for (; seen_ < pulses.size(); ++seen_) {
    // Pulses are passed over even without a rumbling controller, so connecting one later does not
    // play the backlog.
    if (!haptics.supported) continue;
    bool warning = pulses[seen_] == HapticKind::Warning;
    if (SDL_GameControllerRumble(controller, warning ? 0xC000 : 0x3000, warning ? 0xFFFF : 0x6000,
                                 warning ? 250 : 60) == 0)
      ++rumbles_;
  }
}

}  // namespace eng::sdl
