/*
 * Keeps the parent and child links of scene objects and converts between local and world space.
 * Only local values are stored; each world getter walks the parent chain anew, so moving a parent
 * needs no update of its children. World setters go the other way, taking the parent's share out
 * before storing. Parent and child links are changed together, and the chain must stay free of
 * cycles for the walks to end.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SteadyMath.h"

namespace eng {

// The product applies o first and then this map, so a parent stands on the left of its child.
Affine2 Affine2::operator*(const Affine2& o) const {
  Affine2 r;
  r.a = a * o.a + c * o.b;
  r.b = b * o.a + d * o.b;
  r.c = a * o.c + c * o.d;
  r.d = b * o.c + d * o.d;
  r.tx = a * o.tx + c * o.ty + tx;
  r.ty = b * o.tx + d * o.ty + ty;
  r.tz = o.tz + tz;
  return r;
}

Affine2 Affine2::Inverse() const {
  float det = a * d - b * c;
  Affine2 r;
  if (std::fabs(det) < 1e-12f) {  // degenerate scale: keep translation sane
    r.tx = -tx;
    r.ty = -ty;
    r.tz = -tz;
    return r;
  }
  float inv = 1.0f / det;
  r.a = d * inv;
  r.b = -b * inv;
  r.c = -c * inv;
  r.d = a * inv;
  // Undoes the translation after the inverse scale and turn: with scale 2 and tx 10, a is 0.5 and
  // tx is -5, so 14 maps back to 2.
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  r.tz = -tz;
  return r;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_ || newParent == this) return;
  if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
  // Read before relinking, since these getters walk the current parent chain.
  Vec3 worldPos = position();
  Vec3 worldEuler = eulerAngles();
  Vec3 worldScale = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  owner_->OnParentChanged();
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetEulerAngles(worldEuler);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::One();
    // A world scale of 6 under a parent of 2 is stored as 3; under a zero scale no quotient
    // exists, so the world value is stored itself.
    auto safeDiv = [](float v, float s) { return s != 0 ? v / s : v; };
    localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
  }
}

// Each part descends one level, and among children of the same name the first in sibling order
// wins. An empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_) {
      if (c->owner_->name() == part) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return int(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  std::erase(s, this);
  // The index counts places among the other siblings, as this one is already out: moving A to 1 in
  // A, B, C gives B, A, C. Clamping lets SetAsLastSibling pass a huge index.
  index = std::clamp(index, 0, int(s.size()));
  s.insert(s.begin() + index, this);
}

Affine2 Transform::LocalMatrix() const {
  float rad = localEuler_.z * kDeg2Rad;
  // Most objects never turn: skip the trigonometry. cos(+-0) is 1 and sin(+-0) is the
  // zero itself, so the matrix is bit for bit the same.
  float cs = 1, sn = rad;
  if (rad != 0) {
    cs = eng::SteadyCos(rad);
    sn = eng::SteadySin(rad);
  }
  Affine2 m;
  m.a = cs * localScale_.x;
  m.b = sn * localScale_.x;
  m.c = -sn * localScale_.y;
  m.d = cs * localScale_.y;
  m.tx = localPosition_.x;
  m.ty = localPosition_.y;
  m.tz = localPosition_.z;
  return m;
}

Affine2 Transform::WorldMatrix() const {
  Affine2 m = LocalMatrix();
  // Goes from the nearest parent up to the root, each multiplied on the left so that it acts after
  // those below it.
  for (const Transform* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
  return m;
}

Vec3 Transform::position() const {
  return parent_ ? parent_->WorldMatrix().Apply(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
  localPosition_ = parent_ ? parent_->WorldMatrix().Inverse().Apply(world) : world;
}

// Angles simply add up the chain: a child at 30 degrees under a parent at 60 reads 90. Scales play
// no part, even negative ones.
Vec3 Transform::eulerAngles() const {
  Vec3 e = localEuler_;
  for (const Transform* p = parent_; p; p = p->parent_) e += p->localEuler_;
  return e;
}

void Transform::SetEulerAngles(Vec3 world) {
  Vec3 pe = parent_ ? parent_->eulerAngles() : Vec3{};
  localEuler_ = world - pe;
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_)
    s = {s.x * p->localScale_.x, s.y * p->localScale_.y, s.z * p->localScale_.z};
  return s;
}

}  // namespace eng
