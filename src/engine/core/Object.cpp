/*
 * Registers each object in a handle table on construction and takes it out on destruction, keeping
 * the process-wide live count in step.
 */
#include "engine/core/Object.h"

#include <atomic>

#include "engine/core/ObjectTable.h"

namespace eng {
namespace {

std::atomic<uint64_t> g_nextInstance{1};
std::atomic<size_t> g_live{0};

}  // namespace

// The table is remembered so that the destructor removes the handle from the same one, whichever
// engine is current by then.
Object::Object() : table_(&ObjectTable::ForNewObjects()), instanceId_(g_nextInstance.fetch_add(1)) {
  handle_ = table_->Add(this);
  g_live.fetch_add(1, std::memory_order_relaxed);
}

Object::~Object() {
  table_->Remove(handle_);
  g_live.fetch_sub(1, std::memory_order_relaxed);
}

Object* Object::Resolve(HandleId id) { return ObjectTable::Resolve(id); }

size_t Object::LiveCount() { return g_live.load(std::memory_order_relaxed); }

}  // namespace eng
