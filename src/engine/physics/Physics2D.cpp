#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/BitCast.h"

namespace eng {
namespace {

// A collider covering more cells than this is tested against every other one instead;
// a few such (a backdrop, a kill zone) keep the grid small.
constexpr int64_t kMaxCellsPerBody = 64;
constexpr double kCellLimit = 1 << 30;
// Below this many bodies, testing every pair costs less than building the grid. Both find
// exactly the pairs whose bounds overlap.
constexpr size_t kGridFrom = 32;

// Floor rather than truncation, so -0.5 and 0.5 with unit cells land in cells -1 and 0 instead of
// sharing 0.
int32_t CellOf(float v, float invCell) {
  double q = std::floor(double(v) * double(invCell));
  return int32_t(std::clamp(q, -kCellLimit, kCellLimit));
}

// Different cells may share a hash, so users of a bucket must still compare the coordinates.
// Unsigned arithmetic makes the wraparound well defined.
uint32_t HashCell(int32_t cx, int32_t cy) {
  return uint32_t(cx) * 73856093u ^ uint32_t(cy) * 19349663u;
}

bool Finite(const WorldShape2D& s) {
  return std::isfinite(s.min.x) && std::isfinite(s.min.y) && std::isfinite(s.max.x) && std::isfinite(s.max.y);
}

bool BoundsOverlap(const WorldShape2D& a, const WorldShape2D& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

}  // namespace

Physics2D::Physics2D(Engine&) {}

void Physics2D::Register(Collider2D* collider) {
  assert(collider->registration_ == 0 && "collider registered twice");
  collider->physicsSlot_ = colliders_.size();
  collider->registration_ = nextRegistration_++;
  colliders_.push_back(collider);
}

// Empties the slot instead of erasing it, so the other colliders' physicsSlot_ values stay valid
// until the next CompactColliders. A collider that is not registered is ignored.
void Physics2D::Unregister(Collider2D* collider) {
  if (collider->registration_ == 0) return;
  assert(colliders_[collider->physicsSlot_] == collider);
  colliders_[collider->physicsSlot_] = nullptr;
  collider->registration_ = 0;
  ++deadColliders_;
}

void Physics2D::FixedStep() {
  assert(!dispatching_ && "FixedStep called from a trigger callback");
  CompactColliders();
  GatherBodies();
  FindPairs();
  ClassifyContacts();
  Dispatch();
  // Swapped only after dispatch: until then pairCount() still reports the step before, and both
  // buffers keep their capacity.
  std::swap(previous_, current_);
}

uint32_t Physics2D::PositionHash() const {
  uint32_t h = 2166136261u;
  auto mix = [&h](float v) {
    const uint32_t bits = eng::BitCast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) h = (h ^ ((bits >> (8 * i)) & 0xFF)) * 16777619u;
  };
  for (const Collider2D* c : colliders_) {
    if (!c || c->IsDestroyPending()) continue;
    const Vec3 p = c->gameObject().transform().position();
    mix(p.x);
    mix(p.y);
    mix(p.z);
  }
  return h;
}

void Physics2D::CompactColliders() {
  if (deadColliders_ == 0) return;
  // std::erase keeps the survivors in registration order, which the merge in ClassifyContacts
  // needs.
  std::erase(colliders_, nullptr);
  for (size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->physicsSlot_ = i;
  deadColliders_ = 0;
}

void Physics2D::GatherBodies() {
  bodies_.clear();
  double extentSum = 0;
  for (Collider2D* c : colliders_) {
    if (c->IsDestroyPending()) continue;
    WorldShape2D shape = c->ComputeWorldShape();
    if (!Finite(shape)) {
      // The flag is not reset here, so a collider warns once rather than on every step.
      if (!c->warnedBadShape_) {
        c->warnedBadShape_ = true;
        Log::Warning("Physics2D: collider on '" + c->gameObject().name() + "' has a non-finite shape; ignored");
      }
      continue;
    }
    extentSum += std::max(shape.max.x - shape.min.x, shape.max.y - shape.min.y);
    bodies_.push_back({c, &c->gameObject(), shape, 0, 0, 0, 0, c->isTrigger, false});
  }
  float cell = cellSize;
  // Automatic cells are twice the mean of the bodies' longer sides: sides 1 and 3 give 2 * 4 / 2 =
  // 4. Written as !(cell > 0) so that NaN also counts as unset. If all bodies are points the
  // result is 0 and the next line falls back to 1.
  if (!(cell > 0) && !bodies_.empty()) cell = float(2 * extentSum / double(bodies_.size()));
  if (!(cell > 0) || !std::isfinite(cell)) cell = 1;
  invCell_ = 1 / cell;
}

void Physics2D::FindPairs() {
  pairKeys_.clear();
  if (bodies_.size() < kGridFrom) {
    for (uint32_t i = 0; i < bodies_.size(); ++i)
      for (uint32_t j = i + 1; j < bodies_.size(); ++j)
        if (BoundsOverlap(bodies_[i].shape, bodies_[j].shape)) TestPair(i, j);
    std::sort(pairKeys_.begin(), pairKeys_.end());
    return;
  }
  oversized_.clear();
  entries_.clear();
  for (uint32_t i = 0; i < bodies_.size(); ++i) {
    Body& b = bodies_[i];
    b.cx0 = CellOf(b.shape.min.x, invCell_);
    b.cy0 = CellOf(b.shape.min.y, invCell_);
    b.cx1 = CellOf(b.shape.max.x, invCell_);
    b.cy1 = CellOf(b.shape.max.y, invCell_);
    int64_t cells = (int64_t(b.cx1) - b.cx0 + 1) * (int64_t(b.cy1) - b.cy0 + 1);
    if (cells > kMaxCellsPerBody) {
      b.oversized = true;
      oversized_.push_back(i);
      continue;
    }
    for (int32_t cy = b.cy0; cy <= b.cy1; ++cy)
      for (int32_t cx = b.cx0; cx <= b.cx1; ++cx) entries_.push_back({0, cx, cy, i});
  }

  KeyCells();
  const std::vector<CellEntry>& sorted = SortCells();
  // Each run of equal keys is one cell (or, with hashed keys, a few), bodies in order.
  for (uint32_t begin = 0, end = 0; begin < sorted.size(); begin = end) {
    end = begin + 1;
    while (end < sorted.size() && sorted[end].key == sorted[begin].key) ++end;
    for (uint32_t p = begin; p < end; ++p) {
      const CellEntry& ep = sorted[p];
      for (uint32_t q = p + 1; q < end; ++q) {
        const CellEntry& eq = sorted[q];
        if (ep.cx != eq.cx || ep.cy != eq.cy || ep.body == eq.body) continue;
        const Body& a = bodies_[ep.body];
        const Body& b = bodies_[eq.body];
        if (!BoundsOverlap(a.shape, b.shape)) continue;
        // Bodies sharing several cells: only the cell holding the corner of their
        // overlap reports the pair.
        if (CellOf(std::max(a.shape.min.x, b.shape.min.x), invCell_) != ep.cx ||
            CellOf(std::max(a.shape.min.y, b.shape.min.y), invCell_) != ep.cy)
          continue;
        TestPair(ep.body, eq.body);
      }
    }
  }

  for (uint32_t big : oversized_)
    for (uint32_t j = 0; j < bodies_.size(); ++j) {
      if (j == big || (bodies_[j].oversized && j < big)) continue;
      if (BoundsOverlap(bodies_[big].shape, bodies_[j].shape)) TestPair(std::min(big, j), std::max(big, j));
    }

  std::sort(pairKeys_.begin(), pairKeys_.end());
}

// Cells keyed by their place in the grid's bounding rectangle, so sorting by key walks
// the grid row by row; a rectangle too vast for 32 bits falls back to a hash.
void Physics2D::KeyCells() {
  if (entries_.empty()) return;
  int64_t x0 = entries_[0].cx, x1 = x0, y0 = entries_[0].cy, y1 = y0;
  for (const CellEntry& e : entries_) {
    x0 = std::min<int64_t>(x0, e.cx);
    x1 = std::max<int64_t>(x1, e.cx);
    y0 = std::min<int64_t>(y0, e.cy);
    y1 = std::max<int64_t>(y1, e.cy);
  }
  const int64_t width = x1 - x0 + 1, height = y1 - y0 + 1;
  if (width * height <= int64_t(UINT32_MAX)) {
    for (CellEntry& e : entries_) e.key = uint32_t((e.cy - y0) * width + (e.cx - x0));
    return;
  }
  uint32_t buckets = 16;
  while (buckets < entries_.size() * 2) buckets *= 2;
  for (CellEntry& e : entries_) e.key = HashCell(e.cx, e.cy) & (buckets - 1);
}

// A stable radix sort by key in as few passes as the largest key allows, with digits of
// up to 16 bits but no more than the entries fill, so clearing the counts stays cheap.
const std::vector<Physics2D::CellEntry>& Physics2D::SortCells() {
  uint32_t maxKey = 0;
  for (const CellEntry& e : entries_) maxKey = std::max(maxKey, e.key);
  const int keyBits = std::bit_width(maxKey);
  const int widest = std::clamp(int(std::bit_width(entries_.size())), 8, 16);
  const int passes = (keyBits + widest - 1) / widest;
  std::vector<CellEntry>* from = &entries_;
  if (passes == 0) return *from;
  const int digitBits = (keyBits + passes - 1) / passes;
  const uint32_t mask = (1u << digitBits) - 1;
  std::vector<CellEntry>* to = &sortedEntries_;
  to->resize(from->size());
  digitCount_.resize(size_t(mask) + 1);
  for (int shift = 0; shift < keyBits; shift += digitBits) {
    std::fill(digitCount_.begin(), digitCount_.end(), 0u);
    for (const CellEntry& e : *from) ++digitCount_[(e.key >> shift) & mask];
    uint32_t start = 0;
    for (uint32_t& count : digitCount_) start += std::exchange(count, start);
    for (const CellEntry& e : *from) (*to)[digitCount_[(e.key >> shift) & mask]++] = e;
    std::swap(from, to);
  }
  return *from;
}

// Expects i < j. The key holds i in the high half, so sorting keys orders pairs by i, then j.
void Physics2D::TestPair(uint32_t i, uint32_t j) {
  const Body& a = bodies_[i];
  const Body& b = bodies_[j];
  if (a.object == b.object || !(a.trigger || b.trigger)) return;
  if (ShapesOverlap(a.shape, b.shape)) pairKeys_.push_back(uint64_t(i) << 32 | j);
}

void Physics2D::ClassifyContacts() {
  // Body order is registration order, so the sorted keys are sorted by registration
  // too, and so is previous_: one merge walk tells begin from stay.
  current_.clear();
  size_t prev = 0;
  for (uint64_t key : pairKeys_) {
    const Collider2D* a = bodies_[key >> 32].collider;
    const Collider2D* b = bodies_[key & 0xFFFFFFFFu].collider;
    Contact c{a->registration_, b->registration_, a->Handle(), b->Handle(), true};
    // With previous pairs (1,2), (1,5) and current pairs (1,3), (1,5), the walk passes (1,2),
    // finds (1,3) new, then matches (1,5) as a stay.
    while (prev < previous_.size() &&
           (previous_[prev].registrationA < c.registrationA ||
            (previous_[prev].registrationA == c.registrationA && previous_[prev].registrationB < c.registrationB)))
      ++prev;
    if (prev < previous_.size() && previous_[prev].registrationA == c.registrationA &&
        previous_[prev].registrationB == c.registrationB)
      c.begin = false;
    current_.push_back(c);
  }
}

// The handle alone is not enough: a collider disabled and enabled again during dispatch still
// resolves, but has a new registration number.
bool Physics2D::ContactLive(const Contact& contact) const {
  auto live = [](HandleId h, uint64_t registration) {
    auto* c = static_cast<Collider2D*>(Object::Resolve(h));
    return c && c->registration_ == registration && !c->IsDestroyPending();
  };
  return live(contact.a, contact.registrationA) && live(contact.b, contact.registrationB);
}

void Physics2D::Dispatch() {
  dispatching_ = true;
  for (const Contact& contact : current_) {
    DeliverToObject(contact, true);
    DeliverToObject(contact, false);
  }
  dispatching_ = false;
}

void Physics2D::DeliverToObject(const Contact& contact, bool firstSide) {
  HandleId selfHandle = firstSide ? contact.a : contact.b;
  HandleId otherHandle = firstSide ? contact.b : contact.a;
  // Re-resolved after every callback: any of them may have destroyed either side.
  Collider2D* self = nullptr;
  Collider2D* other = nullptr;
  bool called = true;
  for (size_t i = 0;; ++i) {
    if (called) {
      if (!ContactLive(contact)) return;
      self = static_cast<Collider2D*>(Object::Resolve(selfHandle));
      other = static_cast<Collider2D*>(Object::Resolve(otherHandle));
      called = false;
    }
    const auto& components = self->gameObject().components();
    if (i >= components.size()) return;
    Component* receiver = components[i].get();
    if (receiver->IsDestroyPending()) continue;
    // Those with only the empty base callback are passed over, without the check.
    if (contact.begin ? !receiver->hearsTriggerEnter() : !receiver->hearsTriggerStay()) continue;
    called = true;
    if (contact.begin)
      receiver->OnTriggerEnter2D(*other);
    else
      receiver->OnTriggerStay2D(*other);
  }
}

}  // namespace eng
