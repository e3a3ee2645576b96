#pragma once
// The aspect rules the screen-fitting components share. Aspect is the main camera's view
// width over its height; below 0.5 is a very tall screen, above 2 a very wide one, and
// exactly 0.5 or 2 is an ordinary screen.
#include <optional>
#include <string_view>

namespace eng {
class Camera;
class Engine;
}  // namespace eng

namespace screen_fit {

constexpr float kTallAspect = 0.5f;
constexpr float kWideAspect = 2.0f;

inline bool IsVeryTall(float aspect) { return aspect < kTallAspect; }
inline bool IsVeryWide(float aspect) { return aspect > kWideAspect; }

// The camera's aspect (the screen's when there is no camera); nullopt, with a log line
// naming `who`, for a screen without area, so callers keep what they have.
std::optional<float> Aspect(const eng::Camera* camera, eng::Engine& engine, std::string_view who);

}  // namespace screen_fit
