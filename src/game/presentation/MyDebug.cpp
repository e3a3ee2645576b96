#include "game/presentation/MyDebug.h"

#include "engine/core/Log.h"

void MyDebug::Log(std::string_view logString) {
  // Asked on every call: the runner may switch it at start-up.
  if (eng::Log::DevLogging()) eng::Log::Info(logString);
}
