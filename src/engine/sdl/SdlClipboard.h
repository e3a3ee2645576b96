#pragma once
// The system clipboard, through SDL (needs the video subsystem running).
#include <string>

namespace eng::sdl {

// False when SDL refused the text; the reason is logged.
bool SetClipboardText(const std::string& text);

}  // namespace eng::sdl
