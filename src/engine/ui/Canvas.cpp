#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/ui/CanvasDrawPass.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UIEventSystem.h"

namespace eng {

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  // Climbs all the way instead of stopping at the first canvas, so the topmost one wins.
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
  return root;
}

// Every rect's layout asks for this. A component stays the first of its type on its
// object until it is being destroyed (components are only added after it), so a scaler
// once found is kept; only a miss looks again.
CanvasScaler* Canvas::ScalerOf(Canvas& root) {
  CanvasScaler* s = scaler_.Get();
  if (s && &s->gameObject() == &root.gameObject() && !s->IsDestroyPending()) return s;
  s = root.gameObject().GetComponent<CanvasScaler>();
  scaler_ = s;
  return s;
}

float Canvas::scaleFactor() {
  Canvas* root = rootCanvas();
  const ScreenInfo& screen = gameObject().engine().screen();
  if (auto* scaler = ScalerOf(*root))
    return scaler->ScaleFactorFor({float(screen.width), float(screen.height)});
  return 1;
}

Vec2 Canvas::size() {
  const ScreenInfo& screen = gameObject().engine().screen();
  // A 1920x1080 screen at scale factor 2 is 960x540 canvas units.
  return Vec2{float(screen.width), float(screen.height)} / scaleFactor();
}

Vec2 Canvas::safeSize() {
  Vec2 all = size();
  if (auto* scaler = ScalerOf(*rootCanvas())) return scaler->SafeAreaFor(all);
  return all;
}

void Canvas::OnEnable() {
  Engine& engine = gameObject().engine();
  engine.System<UIEventSystem>().AddCanvas(this);
  engine.System<CanvasDrawPass>();  // from now on the render list draws canvases
}
void Canvas::OnDisable() { gameObject().engine().System<UIEventSystem>().RemoveCanvas(this); }

}  // namespace eng
