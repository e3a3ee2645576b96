#pragma once
#include "window/WindowMode.h"

namespace brinewick {
// The executable: options, settings, the data folder's lock and log, then one front end.
int RunApp(int argc, char** argv, const WindowHooks& hooks = {});
}
