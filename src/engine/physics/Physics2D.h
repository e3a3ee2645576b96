#pragma once
// Trigger overlaps, one pass per fixed step (frame step 2).
//
// Rules:
//  - Detection first, dispatch after: a step computes every collider's world shape,
//    finds the overlapping pairs through a uniform grid, and fills a buffer of begin/stay
//    events before any callback runs. Nothing in the scene changes during detection.
//  - Order is fixed: pairs are sorted by the registration order of their colliders
//    (earlier-registered collider first), and each event goes to the components of the
//    first collider's object, then to those of the second's.
//  - A new pair calls OnTriggerEnter2D(other) on every component of both objects; a pair
//    that was overlapping in the previous step calls OnTriggerStay2D(other) instead.
//    Disabled behaviours still hear these, so one can switch itself on in response.
//    Pairs that separate just end.
//  - A callback may destroy or disable anything: before each callback both colliders
//    must still be registered and not pending destruction, otherwise the rest of that
//    event and the later events of that collider are dropped.
//  - Re-registering (disable then enable) makes a fresh collider: an overlap it is in
//    begins again. Two colliders on the same object never pair.
#include <cstdint>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"

namespace eng {

class Engine;

class Physics2D : public EngineSystem {
 public:
  explicit Physics2D(Engine& engine);
  Physics2D(const Physics2D&) = delete;
  Physics2D& operator=(const Physics2D&) = delete;

  void FixedStep();
  void OnFixedStep() override { FixedStep(); }

  // Broad-phase cell edge in world units; 0 sizes the cells from the colliders each step.
  float cellSize = 0;

  size_t colliderCount() const { return colliders_.size() - deadColliders_; }
  // Overlapping pairs found by the last step.
  size_t pairCount() const { return previous_.size(); }
  // FNV-1a over the bits of every live collider's object position, in registration
  // order: two runs that agree on it have every body in the same place.
  uint32_t PositionHash() const;

 private:
  friend class Collider2D;
  void Register(Collider2D* collider);
  void Unregister(Collider2D* collider);

  struct Body {
    Collider2D* collider;
    const GameObject* object;
    WorldShape2D shape;
    int32_t cx0, cy0, cx1, cy1;  // covered grid cells, inclusive
    bool trigger;
    bool oversized;  // covers too many cells: tested against everyone instead
  };
  struct CellEntry {
    uint32_t key;  // the cell's place in the grid (or its hash when the grid is vast)
    int32_t cx, cy;
    uint32_t body;
  };
  struct Contact {
    uint64_t registrationA, registrationB;
    HandleId a, b;
    bool begin;
  };

  void CompactColliders();
  void GatherBodies();
  void FindPairs();
  void KeyCells();
  const std::vector<CellEntry>& SortCells();
  void TestPair(uint32_t i, uint32_t j);
  void ClassifyContacts();
  void Dispatch();
  void DeliverToObject(const Contact& contact, bool firstSide);
  bool ContactLive(const Contact& contact) const;

  std::vector<Collider2D*> colliders_;  // registration order; nullptr once gone
  size_t deadColliders_ = 0;
  uint64_t nextRegistration_ = 1;
  bool dispatching_ = false;

  // Scratch reused between steps so a steady step allocates nothing.
  std::vector<Body> bodies_;
  std::vector<uint32_t> oversized_;
  std::vector<CellEntry> entries_;
  std::vector<CellEntry> sortedEntries_;
  std::vector<uint32_t> digitCount_;
  std::vector<uint64_t> pairKeys_;  // body indices (i << 32 | j), i < j
  std::vector<Contact> current_;
  std::vector<Contact> previous_;
  float invCell_ = 1;
};

}  // namespace eng
