#pragma once
#include "window/WindowMode.h"

namespace brinewick {
// The executable: options, settings, the data folder's lock and log, then one front end.
int RunApp(int argc, char** argv, const WindowHooks& hooks = {});
// The platform's network and desktop parts, as the game on a desktop has them (RunApp
// installs them; so does code that runs a session in-process as the game would).
void InstallDesktopGameParts();
}
