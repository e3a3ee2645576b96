/*
 * Computes a UI object's rectangle from its anchors, pivot and size delta, and writes the
 * resulting pivot position into the object's Transform. Refresh does the work: it climbs to the
 * top rect through contentRect(), and each level is then laid out on the way back down. A root
 * canvas takes its size from the screen instead. Code that needs the world matrix asks for rect()
 * first, because that call may move the Transforms the matrix is built from.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"

namespace eng {
namespace {

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

}  // namespace

void RectTransform::SetAnchorMin(Vec2 v) {
  Refresh();
  anchorMin_ = v;
  Refresh();
}

void RectTransform::SetAnchorMax(Vec2 v) {
  Refresh();
  anchorMax_ = v;
  Refresh();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  Refresh();
  anchorMin_ = min;
  anchorMax_ = max;
  Refresh();
}

void RectTransform::SetPivot(Vec2 v) {
  Refresh();
  pivot_ = v;
  Refresh();
}

Vec2 RectTransform::anchoredPosition() {
  Refresh();
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
  // The first Refresh folds a pending Transform move into the old value; otherwise the second
  // would add that move on top of v.
  Refresh();
  anchoredPosition_ = v;
  Refresh();
}

void RectTransform::SetSizeDelta(Vec2 v) {
  Refresh();
  sizeDelta_ = v;
  Refresh();
}

Rect RectTransform::rect() {
  Refresh();
  return rect_;
}

Rect RectTransform::contentRect() {
  Refresh();
  return contentRect_;
}

RectTransform* RectTransform::parentRect() {
  const Transform* parent = transform().parent();
  // The lookup is repeated while no rect is held, so one added to the same parent later is still
  // found.
  if (parent != parentTransform_ || !parentRect_) {
    parentTransform_ = parent;
    parentRect_ = parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
  }
  return parentRect_.Get();
}

Canvas* RectTransform::canvas() {
  Canvas* found = nullptr;
  // The walk goes on past the first canvas, so with nested canvases the topmost one wins.
  for (Transform* t = &transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) found = c;
  return found;
}

void RectTransform::DriveAsCanvas(Canvas& canvas) {
  const ScreenInfo& screen = gameObject().engine().screen();
  float scale = canvas.scaleFactor();
  // A 1920x1080 screen at scale 2 gives 960x540 units, a rect starting at (-480, -270) and a local
  // position of (960, 540).
  Vec2 size = Vec2{float(screen.width), float(screen.height)} / scale;
  anchorMin_ = anchorMax_ = pivot_ = {0.5f, 0.5f};
  anchoredPosition_ = {};
  sizeDelta_ = size;
  rect_ = {-size.x / 2, -size.y / 2, size.x, size.y};
  Vec2 safe = canvas.safeSize();
  contentRect_ = {-safe.x / 2, -safe.y / 2, safe.x, safe.y};
  Transform& t = transform();
  writtenLocal_ = {float(screen.width) / 2, float(screen.height) / 2};
  t.SetLocalPosition({writtenLocal_.x, writtenLocal_.y, t.localPosition().z});
  t.SetLocalEulerAngles({});
  t.SetLocalScale({scale, scale, 1});
}

void RectTransform::Refresh() {
  RectTransform* parent = parentRect();
  if (!parent) {
    // Kept as the parent rect is: the first canvas stays first until it is being destroyed.
    Canvas* c = ownCanvas_.Get();
    if (!c || &c->gameObject() != &gameObject() || c->IsDestroyPending()) {
      c = gameObject().GetComponent<Canvas>();
      ownCanvas_ = c;
    }
    if (c && c->isRootCanvas()) {
      DriveAsCanvas(*c);
      return;
    }
  }
  // Outside any rect, the parent rect is a point at the parent's origin.
  Rect parentContent = parent ? parent->contentRect() : Rect{};
  const bool fullCover = anchorMin_ == Vec2{0, 0} && anchorMax_ == Vec2{1, 1} && sizeDelta_ == Vec2{0, 0};
  // contentRect() just brought the parent up to date: its rect is current (asking rect()
  // would lay the parent's whole chain out a second time, at every level).
  Rect parentRect = fullCover && parent ? parent->rect_ : parentContent;
  Transform& t = transform();
  Vec3 local = t.localPosition();
  // Whatever moved the Transform since the last write becomes anchored offset: written (10, 20),
  // found (15, 20), adds (5, 0).
  anchoredPosition_ += Vec2{local.x - writtenLocal_.x, local.y - writtenLocal_.y};

  Vec2 origin{parentRect.x, parentRect.y};
  Vec2 parentSize{parentRect.width, parentRect.height};
  // Parent rect (-100, -50, 200, 100), anchors (0, 0) to (1, 0.5), size delta (-20, 10) and a
  // centred pivot give lo (-100, -50), hi (100, 0), size (180, 60), reference (0, -25) and rect
  // (-90, -30, 180, 60).
  Vec2 lo = origin + Mul(parentSize, anchorMin_);
  Vec2 hi = origin + Mul(parentSize, anchorMax_);
  Vec2 size = (hi - lo) + sizeDelta_;
  Vec2 reference = lo + Mul(hi - lo, pivot_);
  rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  // Recorded along with the write below, so a repeated Refresh finds no difference and adds
  // nothing.
  writtenLocal_ = reference + anchoredPosition_;
  // Moved by its anchored position, the cover takes its safe area along.
  contentRect_ = fullCover ? Rect{parentContent.x - reference.x, parentContent.y - reference.y, parentContent.width,
                                  parentContent.height}
                           : rect_;
  t.SetLocalPosition({writtenLocal_.x, writtenLocal_.y, local.z});
}

std::array<Vec2, 4> RectTransform::worldCorners() {
  Rect r = rect();
  Affine2 m = transform().WorldMatrix();
  auto at = [&](float x, float y) { return m.Apply(Vec3{x, y, 0}).xy(); };
  return {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height), at(r.x + r.width, r.y)};
}

Rect RectTransform::screenRect() {
  std::array<Vec2, 4> c = worldCorners();
  Vec2 lo = c[0], hi = c[0];
  for (Vec2 p : c) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect RectTransform::canvasRect() {
  Rect r = screenRect();
  Canvas* c = canvas();
  float scale = c ? c->scaleFactor() : 1;
  return {r.x / scale, r.y / scale, r.width / scale, r.height / scale};
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) {
  Rect r = rect();
  Affine2 m = transform().WorldMatrix();
  // A zero scale on either axis makes the determinant 0, leaving no inverse to map the point with.
  if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) return false;
  return r.Contains(m.Inverse().Apply(Vec3{screen.x, screen.y, 0}).xy());
}

}  // namespace eng
