/*
 * Resolves a sprite name to its art file and remembers the answer in files_, misses included, so
 * the disk is checked on the first Find of a name only. MarkBroken overwrites the remembered
 * entry, and later lookups see the change.
 */
#include "engine/render/SpriteAssets.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace eng {
namespace {

bool IsFile(const std::string& path) {
  // The error_code overload reports a failure as false instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

SpriteAssets::SpriteAssets(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}

const SpriteFile& SpriteAssets::Find(const std::string& name) {
  if (auto it = files_.find(name); it != files_.end()) return it->second;
  SpriteFile file;
  std::string base = assetsDir_.empty() ? std::string() : assetsDir_ + "/sprites/" + name;
  if (!base.empty() && IsFile(base + ".svg")) {
    file = {SpriteFileKind::Svg, base + ".svg"};
  } else if (!base.empty() && IsFile(base + ".png")) {
    file = {SpriteFileKind::Png, base + ".png"};
  } else if (name == "white") {
    file.kind = SpriteFileKind::BuiltinWhite;
  } else {
    Log::Warning("Sprite '" + name + "': no file " + (base.empty() ? name : base) +
                 ".svg or .png; drawing a placeholder");
  }
  return files_.emplace(name, std::move(file)).first->second;
}

void SpriteAssets::MarkBroken(const std::string& name) {
  // Creates the entry if the name was never looked up; Find then returns it without a warning.
  SpriteFile& file = files_[name];
  file.kind = SpriteFileKind::Missing;
  file.path.clear();
}

}  // namespace eng
