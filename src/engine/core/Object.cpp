/*
 * Registers each object in a global slot table and builds its handle from the slot's index and
 * generation. Destruction empties the slot and frees it for reuse.
 */
#include "engine/core/Object.h"

#include <vector>

namespace eng {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

// Slot 0 stays empty so a zero handle is always null.
std::vector<Slot>& Slots() {
  static std::vector<Slot> slots(1);
  return slots;
}
std::vector<uint32_t>& FreeSlots() {
  static std::vector<uint32_t> free;
  return free;
}
uint64_t g_nextInstance = 1;
size_t g_live = 0;

}  // namespace

Object::Object() : instanceId_(g_nextInstance++) {
  auto& slots = Slots();
  auto& free = FreeSlots();
  uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = uint32_t(slots.size());
    slots.push_back({});
  }
  slots[index].object = this;
  handle_ = {index, slots[index].generation};
  ++g_live;
}

Object::~Object() {
  // Derived destructors have already run by now, so the handle still resolves while they execute.
  auto& slot = Slots()[handle_.index];
  slot.object = nullptr;
  // Handle {5, 1} no longer matches once slot 5 moves to generation 2, even after a new object
  // takes it.
  ++slot.generation;
  FreeSlots().push_back(handle_.index);
  --g_live;
}

Object* Object::Resolve(HandleId id) {
  if (id.index == 0) return nullptr;
  auto& slots = Slots();
  if (id.index >= slots.size()) return nullptr;
  const Slot& s = slots[id.index];
  return s.generation == id.generation ? s.object : nullptr;
}

size_t Object::LiveCount() { return g_live; }

}  // namespace eng
