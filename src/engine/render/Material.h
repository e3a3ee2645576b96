#pragma once
// A material: a shader name plus named colour and float properties (the water material
// has its own five). Renderers share one by pointer or own a copy.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Material {
 public:
  Material() = default;
  explicit Material(std::string shader) : shader_(std::move(shader)) {}

  const std::string& shader() const { return shader_; }
  bool HasProperty(std::string_view name) const;
  Color GetColor(std::string_view name) const;
  void SetColor(std::string_view name, Color c);
  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float v);
  const std::vector<std::pair<std::string, Color>>& colors() const { return colors_; }
  const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }

 private:
  std::string shader_ = "sprite";
  std::vector<std::pair<std::string, Color>> colors_;
  std::vector<std::pair<std::string, float>> floats_;
};

}  // namespace eng
