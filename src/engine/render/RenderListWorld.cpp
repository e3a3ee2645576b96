// Walking the scenes into the render list: the world through the main camera.
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderList.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {
// Breaks a quad's two edge vectors into the size, rotation and flips a draw item holds. The angle
// comes from the x edge alone; the y edge gives its length and the side it lies on, so shear is
// not kept.
void PlaceQuad(DrawItem& item, Vec2 center, Vec2 xEdge, Vec2 yEdge, bool flipX, bool flipY) {
  float det = xEdge.x * yEdge.y - xEdge.y * yEdge.x;
  // A negative determinant means the edges form a mirror image, which no rotation can give.
  // Negating the x edge and toggling flipX says the same: edges (-10, 0) and (0, 10) give det
  // -100, axis (10, 0), rotation 0 and flipX on.
  bool mirrored = det < 0;
  Vec2 axis = mirrored ? Vec2{-xEdge.x, -xEdge.y} : xEdge;
  item.center = center;
  item.size = {xEdge.Length(), yEdge.Length()};
  item.rotation = (axis.x == 0 && axis.y == 0) ? 0 : std::atan2(axis.y, axis.x) * kRad2Deg;
  item.flipX = flipX != mirrored;
  item.flipY = flipY;
}

bool Visible(const DrawItem& item) {
  return item.size.x >= kMinDrawPixels && item.size.y >= kMinDrawPixels && item.color.a > 0;
}

// ---- world --------------------------------------------------------------------------

void RenderList::AddWorld(Engine& engine) {
  // The first main camera in creation order, as Camera::main() finds it, without its
  // vector.
  Camera* camera = nullptr;
  engine.ForEachObject([&camera](GameObject& obj) {
    if (camera || !Drawable(obj)) return;
    if (Camera* c = LiveComponent<Camera>(obj); c && c->isMain) camera = c;
  });
  // Reset before the early returns, so a frame without a usable camera does not keep the last
  // scale.
  pixelsPerUnit_ = 0;
  if (!camera) return;
  clearColor_ = camera->backgroundColor;
  // The negated test refuses NaN along with zero and negatives, before the division below.
  if (!(camera->orthographicSize > 0)) return;
  // orthographicSize is half the visible height in world units: 720 pixels at size 5 give 72
  // pixels per unit.
  pixelsPerUnit_ = float(screenHeight_) / (2 * camera->orthographicSize);
  cameraPos_ = camera->transform().position().xy();
  engine.ForEachObject([this](GameObject& obj) {
    if (Drawable(obj)) AddWorldObject(obj);
  });
}

void RenderList::AddWorldObject(GameObject& obj) {
  const Vec2 half{float(screenWidth_) / 2, float(screenHeight_) / 2};
  auto toScreen = [&](Vec2 world) { return (world - cameraPos_) * pixelsPerUnit_ + half; };
  for (const auto& component : obj.components()) {
    if (!Live(*component)) continue;
    if (auto* spr = dynamic_cast<SpriteRenderer*>(component.get())) {
      if (spr->sprite.empty()) continue;
      Affine2 m = obj.transform().WorldMatrix();
      DrawItem& item = NewItem(DrawKind::Sprite, obj);
      item.sprite = spr->sprite;
      item.color = spr->color();
      Vec2 xEdge = Vec2{m.a, m.b} * (spr->size.x * pixelsPerUnit_);
      Vec2 yEdge = Vec2{m.c, m.d} * (spr->size.y * pixelsPerUnit_);
      PlaceQuad(item, toScreen({m.tx, m.ty}), xEdge, yEdge, spr->flipX, spr->flipY);
      // Size and alpha must be set before this test, and no other item added since NewItem,
      // because DropLastItem takes back the newest one.
      if (!Visible(item)) {
        DropLastItem();
        continue;
      }
      item.layer = LayerRank(spr->sortingLayer);
      item.order = spr->sortingOrder;
      if (const auto& material = spr->sharedMaterial()) CopyMaterial(item, *material);
      else item.shader = "sprite";
      // The water draws from its material alone; its sprite's art is never needed.
      if (item.shader != "water") item.placeholder = MarkPlaceholder(item.sprite);
    } else if (auto* ps = dynamic_cast<ParticleSystem*>(component.get())) {
      if (ps->sprite.empty()) continue;
      // The size comes from startSize and the camera scale; the object's own scale plays no part.
      float px = ps->startSize * pixelsPerUnit_;
      bool placeholder = MarkPlaceholder(ps->sprite);
      for (const ParticleSystem::Particle& p : ps->particles()) {
        // Particles fade out over their life.
        float life = ps->lifetime > 0 ? Clamp01(1 - p.age / ps->lifetime) : 0;
        Color c = ps->color;
        // At age 0.5 of lifetime 2, life is 0.75, so alpha 0.8 becomes 0.6. A lifetime of zero or
        // less gives 0, which hides the particle.
        c.a *= life;
        if (c.a <= 0 || px < kMinDrawPixels) continue;
        DrawItem& item = NewItem(DrawKind::Particle, obj);
        item.sprite = ps->sprite;
        item.placeholder = placeholder;
        item.color = c;
        item.center = toScreen(p.position.xy());
        item.size = {px, px};
        item.layer = defaultRank_;
        item.shader = "sprite";
      }
    }
  }
}

}  // namespace eng
