/*
 * Makes a material on demand; one given through SetMaterial is returned itself, so edits reach its
 * other holders.
 */
#include "engine/render/SpriteRenderer.h"

namespace eng {

Material& SpriteRenderer::material() {
  if (!material_) material_ = std::make_shared<Material>();
  return *material_;
}

}  // namespace eng
