#pragma once
// Where saves, caches, logs and settings live.
#include <string>

namespace eng {

struct Paths {
  // --data-dir, else $XDG_DATA_HOME/brinewick, else ~/.local/share/brinewick.
  static std::string DefaultDataDir();
  // $XDG_CONFIG_HOME/brinewick, else ~/.config/brinewick.
  static std::string ConfigDir();
  // $XDG_CACHE_HOME/brinewick, else ~/.cache/brinewick: what can be made again.
  static std::string CacheDir();
  // Creates the folder (and parents); false when it cannot.
  static bool EnsureDir(const std::string& dir);
};

}  // namespace eng
