#include "engine/tween/TweenPool.h"

#include <atomic>

namespace eng {
namespace {

// Shared by every pool in the process, so a handle kept from an earlier engine never
// matches a node of the current one.
uint32_t NextGeneration() {
  static std::atomic<uint32_t> next{0};
  uint32_t got = ++next;
  if (got == 0) got = ++next;
  return got;
}

}  // namespace

TweenPool::TweenPool() {
  nodes_.reserve(256);
  free_.reserve(256);
  killed_.reserve(256);
}

uint32_t TweenPool::Allocate() {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = uint32_t(nodes_.size());
    nodes_.push_back(std::make_unique<Tween>());
    // Room for every node to be freed without growing in a steady frame.
    free_.reserve(nodes_.capacity());
    killed_.reserve(nodes_.capacity());
  }
  Tween& t = *nodes_[index];
  t.inUse = true;
  t.generation = NextGeneration();
  return index;
}

Tween* TweenPool::Resolve(uint32_t index, uint32_t generation) {
  if (index >= nodes_.size()) return nullptr;
  Tween* t = nodes_[index].get();
  if (!t->inUse || t->killed || t->generation != generation) return nullptr;
  for (uint32_t p = t->parent; p != kNoTween; p = nodes_[p]->parent)
    if (nodes_[p]->killed) return nullptr;
  return t;
}

uint32_t TweenPool::RootOf(uint32_t index) const {
  while (nodes_[index]->parent != kNoTween) index = nodes_[index]->parent;
  return index;
}

void TweenPool::Kill(uint32_t index) {
  Tween& t = *nodes_[index];
  if (t.killed) return;
  t.killed = true;
  t.generation = NextGeneration();
  if (t.parent == kNoTween) {
    killed_.push_back(index);
    topLevelChanged_ = true;
  }
}

void TweenPool::Adopt(uint32_t child, uint32_t parent) {
  nodes_[child]->parent = parent;
  topLevelChanged_ = true;
}

void TweenPool::ReleaseKilled() {
  for (uint32_t index : killed_) Release(index);
  killed_.clear();
}

void TweenPool::Release(uint32_t index) {
  Tween& t = *nodes_[index];
  for (uint32_t child : t.children) Release(child);
  t.Reset();
  free_.push_back(index);
}

}  // namespace eng
