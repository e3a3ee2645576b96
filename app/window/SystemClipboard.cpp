/*
 * Hands text to the system clipboard through SDL and returns that call's result.
 */
#include "window/SystemClipboard.h"

#include "engine/sdl/SdlClipboard.h"

namespace brinewick {

bool SystemClipboard::SetText(const std::string& text) { return eng::sdl::SetClipboardText(text); }

}  // namespace brinewick
