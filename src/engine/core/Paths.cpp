/*
 * Works out the per-user data, config and cache folders from the environment and creates folders
 * on request. Each lookup takes its XDG variable first and otherwise builds a path under Home().
 */
#include "engine/core/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace eng {

static std::string Home() {
  // An empty HOME counts as unset; the password database comes next, and the current directory
  // last.
  if (const char* h = std::getenv("HOME"); h && *h) return h;
  if (passwd* pw = getpwuid(getuid())) return pw->pw_dir;
  return ".";
}

std::string Paths::DefaultDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/brinewick";
  return Home() + "/.local/share/brinewick";
}

std::string Paths::ConfigDir() {
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return std::string(x) + "/brinewick";
  return Home() + "/.config/brinewick";
}

std::string Paths::CacheDir() {
  if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x) return std::string(x) + "/brinewick";
  return Home() + "/.cache/brinewick";
}

bool Paths::EnsureDir(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // This check gives the answer because create_directories also returns false for a folder that
  // already exists.
  return std::filesystem::is_directory(dir, ec);
}

}  // namespace eng
