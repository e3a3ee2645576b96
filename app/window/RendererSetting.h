#pragma once
// The window.renderer setting: "auto", "opengl" or "software". Anything else is logged
// once and taken as "auto".
#include <string>

namespace brinewick {

std::string RendererSetting(const std::string& text);

}  // namespace brinewick
