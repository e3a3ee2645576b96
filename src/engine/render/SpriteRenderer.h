#pragma once
// Draws one sprite at its object's transform. Headless, it is plain data the backends read.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace eng {

class SpriteRenderer : public Component {
 public:
  std::string sprite;  // asset name, e.g. "shark_blue"
  Vec2 size{1, 1};     // world units at scale 1
  bool flipX = false;
  bool flipY = false;
  std::string sortingLayer = "Default";
  int sortingOrder = 0;

  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  // The renderer's own material (made on first use), as an instanced material would be.
  Material& material();
  bool hasMaterial() const { return bool(material_); }
  void SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }
  std::shared_ptr<Material> sharedMaterial() const { return material_; }

 private:
  Color color_ = Color::White();
  std::shared_ptr<Material> material_;
};

}  // namespace eng
