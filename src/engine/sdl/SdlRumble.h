#pragma once
// Rumble on a game controller. Haptics is supported while a controller that can rumble
// is connected; each pulse the game asks for from then on rumbles it once.
#include <cstddef>

#include "engine/core/Haptics.h"

typedef struct _SDL_GameController SDL_GameController;

namespace eng::sdl {

class SdlRumble {
 public:
  // Once a frame, after the engine's step.
  void Update(Haptics& haptics, SDL_GameController* controller);
  int rumbles() const { return rumbles_; }

 private:
  size_t seen_ = 0;
  bool started_ = false;
  int rumbles_ = 0;
};

}  // namespace eng::sdl
