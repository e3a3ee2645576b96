#pragma once
// Base of the drawable UI elements (images, text). A graphic with raycastTarget set
// catches the pointer inside its rect; the event system hands the event on to the
// nearest handler above it.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/ui/RectTransform.h"

namespace eng {

class UiGraphic : public Component {
 public:
  bool raycastTarget = true;

  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  // nullptr draws with the default UI material.
  Material* material() const { return material_.get(); }
  std::shared_ptr<Material> sharedMaterial() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }

  RectTransform* rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

  // Whether the pointer at this screen point is on the graphic.
  virtual bool Raycast(Vec2 screen) const {
    RectTransform* rt = rectTransform();
    return rt && rt->ContainsScreenPoint(screen);
  }

 private:
  Color color_ = Color::White();
  std::shared_ptr<Material> material_;
};

}  // namespace eng
