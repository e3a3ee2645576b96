/*
 * Writes one image's colour, multiplied channel by channel with a shade, to the image on its own
 * object; alpha 0.5 under shade alpha 0.4 gives 0.2.
 */
#include "game/presentation/TintFollower.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiImage.h"

void TintFollower::LateUpdate() {
  const eng::UiImage* source = _source.Get();
  auto* image = gameObject().GetComponent<eng::UiImage>();
  if (!source || !image) return;
  const eng::Color c = source->color();
  image->SetColor({c.r * _shade.r, c.g * _shade.g, c.b * _shade.b, c.a * _shade.a});
}
