/*
 * Finds the outermost canvas above this one, takes the UI scale from that canvas's CanvasScaler,
 * and enters or removes the canvas in the engine's UI event system as it is enabled or disabled.
 */
#include "engine/Canvas.h"

#include "engine/CanvasScaler.h"
#include "engine/Engine.h"
#include "engine/UIEventSystem.h"

namespace eng {

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  // Walks right to the top, so the last canvas found, the outermost, wins.
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
  return root;
}

float Canvas::scaleFactor() {
  Canvas* root = rootCanvas();
  const ScreenInfo& screen = gameObject().engine().screen();
  if (auto* scaler = root->gameObject().GetComponent<CanvasScaler>())
    return scaler->ScaleFactorFor({float(screen.width), float(screen.height)});
  // Without a scaler on the root, one canvas unit is one pixel.
  return 1;
}

Vec2 Canvas::size() {
  const ScreenInfo& screen = gameObject().engine().screen();
  // A 1080 x 1920 screen at scale 2 gives 540 x 960 canvas units.
  return Vec2{float(screen.width), float(screen.height)} / scaleFactor();
}

void Canvas::OnEnable() { gameObject().engine().ui().AddCanvas(this); }
void Canvas::OnDisable() { gameObject().engine().ui().RemoveCanvas(this); }

}  // namespace eng
