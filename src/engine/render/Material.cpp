/*
 * Stores named colours and floats in two separate lists, searched linearly. Setting an existing
 * name overwrites it in place, and a new name is appended, so insertion order is kept.
 */
#include "engine/render/Material.h"

namespace eng {

bool Material::HasProperty(std::string_view name) const {
  for (auto& [n, v] : colors_)
    if (n == name) return true;
  for (auto& [n, v] : floats_)
    if (n == name) return true;
  return false;
}

// An unset name reads as white, and GetFloat gives 0; HasProperty tells unset from stored.
Color Material::GetColor(std::string_view name) const {
  for (auto& [n, v] : colors_)
    if (n == name) return v;
  return Color::White();
}

void Material::SetColor(std::string_view name, Color c) {
  for (auto& [n, v] : colors_)
    if (n == name) {
      v = c;
      return;
    }
  colors_.emplace_back(std::string(name), c);
}

float Material::GetFloat(std::string_view name) const {
  for (auto& [n, v] : floats_)
    if (n == name) return v;
  return 0;
}

void Material::SetFloat(std::string_view name, float value) {
  for (auto& [n, v] : floats_)
    if (n == name) {
      v = value;
      return;
    }
  floats_.emplace_back(std::string(name), value);
}

}  // namespace eng
