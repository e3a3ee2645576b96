// The game's own executable with every lane full and bites off (FullLanes), for the
// whole-process benchmark's busiest scene. Not shipped: the game has no such mode.
#include <optional>

#include "FullLanes.h"
#include "cli/App.h"
#include "session/Session.h"

int main(int argc, char** argv) {
  std::optional<brinewick::FullLanes> lanes;
  brinewick::WindowHooks hooks;
  hooks.onSession = [&lanes](brinewick::Session& session) {
    lanes.emplace(session.engine());
    return [&lanes] { lanes->BeforeFrame(); };
  };
  return brinewick::RunApp(argc, argv, hooks);
}
