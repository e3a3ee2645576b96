#pragma once
// The small "REPLAY" banner over a played-back run, top left, above everything else.
#include <string>

namespace eng {
class Engine;
class UiText;
}

namespace brinewick {

// Made in the engine's active scene; returns its label (the speed goes in its text).
eng::UiText* BuildReplayBanner(eng::Engine& engine, const std::string& caption);

}  // namespace brinewick
