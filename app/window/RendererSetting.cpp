/*
 * Compares the text exactly, case included, so "OpenGL" or an empty string also gives auto and a
 * warning.
 */
#include "window/RendererSetting.h"

#include "engine/core/Log.h"

namespace brinewick {

std::string RendererSetting(const std::string& text) {
  if (text == "auto" || text == "opengl" || text == "software") return text;
  eng::Log::Warning("window.renderer: '" + text + "' is not auto, opengl or software; using auto");
  return "auto";
}

}  // namespace brinewick
