#pragma once
#include <functional>
#include <string>

#include "cli/Options.h"

namespace brinewick {

class Session;

// What a program built around the game's own front end may add; the shipped game adds
// nothing. The whole-process benchmark's full-lanes game is one (bench/).
struct WindowHooks {
  // Once the window's session has booted: what it returns runs before every frame.
  std::function<std::function<void()>(Session&)> onSession;
};

// The game in its window: boots a session and plays it until the window closes.
int RunWindowMode(const Options& options, const std::string& dataDir, const WindowHooks& hooks = {});

}  // namespace brinewick
