#pragma once
// The "auto" renderer's answer from GL, remembered in the data folder so that a launch
// need not fork a child to ask again. It is kept with what decides it (the display, GL's
// and the GPU's files, the environment GL reads, SDL's version): a launch where any of
// that differs asks again.
#include <filesystem>
#include <optional>
#include <string>

namespace eng::sdl {

// What the answer depends on here, as one string; no GL is loaded to make it.
std::string GlIdentityHere();
// The answer kept for `identity` (empty: GL did not start); nullopt when there is none,
// it was kept for another identity, or the file is damaged (one log line).
std::optional<std::string> RecallGlRenderer(const std::filesystem::path& file, const std::string& identity);
// Kept through SafeFile; false with one log line when it cannot be.
bool RememberGlRenderer(const std::filesystem::path& file, const std::string& identity, const std::string& gl);

}  // namespace eng::sdl
