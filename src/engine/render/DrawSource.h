#pragma once
// What lets a module above render put items into the frame's render list (the UI's
// canvases do): an engine system that also is a DrawSource is asked for its items each
// time the list is built, after the world's, in frame order. Below, the placement rules
// every source shares with the world.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace eng {

class Engine;
class RenderList;
struct DrawItem;

class DrawSource {
 public:
  virtual ~DrawSource() = default;
  virtual void AddItems(RenderList& list, Engine& engine) = 0;
};

// Smaller than this on screen is not drawn (an appear animation starting from scale 0).
inline constexpr float kMinDrawPixels = 0.01f;

inline bool Drawable(const GameObject& obj) { return obj.activeInHierarchy() && !obj.IsDestroyPending(); }
inline bool Live(const Component& c) { return c.isActiveAndEnabled() && !c.IsDestroyPending(); }

template <class T>
T* LiveComponent(const GameObject& obj) {
  for (const auto& c : obj.components())
    if (auto* t = dynamic_cast<T*>(c.get()); t && !t->IsDestroyPending()) return t;
  return nullptr;
}

// A parallelogram given by its centre and two edge vectors (screen pixels), as the
// centre, size, rotation and mirroring a textured quad is drawn with. Shear is dropped.
void PlaceQuad(DrawItem& item, Vec2 center, Vec2 xEdge, Vec2 yEdge, bool flipX, bool flipY);

// Big enough and opaque enough to show.
bool Visible(const DrawItem& item);

}  // namespace eng
