#pragma once
#include "window/WindowMode.h"

namespace brinewick {
// The executable: options, settings, the data folder's lock and log, then one front end.
int RunApp(int argc, char** argv, const WindowHooks& hooks = {});
// The network's and the desktop's makers of platform services, as the game on a desktop
// has them (RunApp installs them; so does code that runs the game's sessions in-process).
void InstallDesktopGameMakers();
}
