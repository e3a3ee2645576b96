/*
 * Gives the fitting components one aspect value, testing the screen's area first so that the
 * division below never meets a zero height.
 */
#include "game/gameplay/ScreenAspect.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"

namespace screen_fit {

std::optional<float> Aspect(const eng::Camera* camera, eng::Engine& engine, std::string_view who) {
  const eng::ScreenInfo& s = engine.screen();
  if (s.width <= 0 || s.height <= 0) {
    eng::Log::Warning(std::string(who) + ": the screen is " + std::to_string(s.width) + " x " +
                      std::to_string(s.height) + "; keeping the current fit");
    return std::nullopt;
  }
  // The casts keep the fraction: 1080 x 1920 gives 0.5625, where integer division would give 0.
  return camera ? camera->aspect() : float(s.width) / float(s.height);
}

}  // namespace screen_fit
