/*
 * Hands out slots for objects and turns handles back into pointers. Add takes a freed slot before
 * growing the vector, Remove moves the slot's generation on so older handles stop matching, and
 * Resolve tries the current engine's table before the process-wide map that constructors and
 * destructors keep under a lock.
 */
#include "engine/core/ObjectTable.h"

#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "engine/core/Engine.h"

namespace eng {
namespace {

std::atomic<uint32_t> g_nextWorld{1};

struct Worlds {
  std::shared_mutex lock;
  std::unordered_map<uint32_t, ObjectTable*> byNumber;
};
Worlds& AllWorlds() {
  static Worlds* worlds = new Worlds;  // outlives every static table
  return *worlds;
}

}  // namespace

ObjectTable::ObjectTable() : world_(g_nextWorld.fetch_add(1)) {
  slots_.resize(1);  // slot 0 stays empty so a zero handle is always null
  slots_.reserve(1024);
  Worlds& w = AllWorlds();
  std::unique_lock guard(w.lock);
  w.byNumber[world_] = this;
}

ObjectTable::~ObjectTable() {
  Worlds& w = AllWorlds();
  std::unique_lock guard(w.lock);
  w.byNumber.erase(world_);
}

HandleId ObjectTable::Add(Object* object) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = uint32_t(slots_.size());
    slots_.push_back({});
  }
  slots_[index].object = object;
  return {index, slots_[index].generation, world_};
}

void ObjectTable::Remove(HandleId id) {
  Slot& slot = slots_[id.index];
  slot.object = nullptr;
  // After this, handle {5, 1, w} no longer resolves: slot 5 is at generation 2, and the next Add
  // returns {5, 2, w}.
  ++slot.generation;
  free_.push_back(id.index);
}

ObjectTable& ObjectTable::ForNewObjects() {
  if (Engine* e = Engine::CurrentOrNull()) return e->objects();
  static ObjectTable* orphans = new ObjectTable;  // never destroyed: objects may outlive exit order
  return *orphans;
}

Object* ObjectTable::Resolve(HandleId id) {
  if (id.index == 0) return nullptr;
  // The usual case takes no lock. The shared lock below is held through Get, so that table's
  // destructor has to wait for the lookup.
  if (Engine* e = Engine::CurrentOrNull(); e && e->objects().world() == id.world) return e->objects().Get(id);
  Worlds& w = AllWorlds();
  std::shared_lock guard(w.lock);
  auto it = w.byNumber.find(id.world);
  return it == w.byNumber.end() ? nullptr : it->second->Get(id);
}

}  // namespace eng
