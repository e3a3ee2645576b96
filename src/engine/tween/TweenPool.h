#pragma once
// Storage of tween nodes. Nodes never move (each lives in its own allocation), so a
// reference held across a callback stays valid while the pool grows. A killed node gets
// a new generation at once, so handles to it go stale, but its memory is reused only at
// ReleaseKilled: the engine calls that where no callback can be running.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/tween/Tween.h"

namespace eng {

class TweenPool {
 public:
  TweenPool();

  // A node in its defaults with a fresh generation.
  uint32_t Allocate();
  Tween& operator[](uint32_t index) { return *nodes_[index]; }
  const Tween& operator[](uint32_t index) const { return *nodes_[index]; }

  // The live node behind (index, generation): not killed, nor inside a killed sequence.
  Tween* Resolve(uint32_t index, uint32_t generation);
  uint32_t RootOf(uint32_t index) const;

  // Stops the node for good. A node inside a sequence goes back with its sequence.
  void Kill(uint32_t index);
  // Puts a node inside a sequence; it leaves the top-level list at the next collection.
  void Adopt(uint32_t child, uint32_t parent);
  // Returns killed top-level nodes, and everything inside them, to the free list.
  void ReleaseKilled();
  // Whether a top-level node was killed or adopted since the last call: until one is,
  // the top-level list has nothing to drop.
  bool TakeTopLevelChange() { return std::exchange(topLevelChanged_, false); }

  size_t size() const { return nodes_.size(); }
  size_t freeCount() const { return free_.size(); }

 private:
  void Release(uint32_t index);

  std::vector<std::unique_ptr<Tween>> nodes_;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> killed_;
  bool topLevelChanged_ = false;
};

}  // namespace eng
