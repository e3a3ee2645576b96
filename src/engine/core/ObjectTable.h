#pragma once
// The handles of one engine's objects: a slot per live object, with a generation that
// moves on when the object goes, so a weak reference notices instead of dereferencing
// freed memory.
//
// Rules:
// - Every table has a world number, never reused in the process; a handle carries its
//   world, so it resolves in its own engine's table whichever engine is current, and
//   to null once that engine has gone.
// - A table is used by one thread at a time (its engine's); only the list of worlds is
//   shared, and only looked at when a handle is not of the current engine.
// - Objects made while no engine is current (tests of bare objects) go to a table of
//   their own, for the main thread.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace eng {

class ObjectTable {
 public:
  ObjectTable();
  ~ObjectTable();
  ObjectTable(const ObjectTable&) = delete;
  ObjectTable& operator=(const ObjectTable&) = delete;

  HandleId Add(Object* object);
  void Remove(HandleId id);
  Object* Get(HandleId id) const {
    if (id.index == 0 || id.world != world_ || id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation ? s.object : nullptr;
  }
  uint32_t world() const { return world_; }

  // The table new objects go to on this thread: the current engine's, else the orphans'.
  static ObjectTable& ForNewObjects();
  // A handle of any world; null when its engine has gone.
  static Object* Resolve(HandleId id);

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  uint32_t world_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

}  // namespace eng
