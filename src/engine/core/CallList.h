#pragma once
// The components one frame step calls (Update, or LateUpdate), in creation order: those
// enabled on an active object, less those found to have only the empty base version.
// A walk over it calls exactly whom a walk over every component would: a component
// enabled during the walk is called when its turn comes, one disabled is passed over.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace eng {

class Component;

class CallList {
 public:
  // order: the component's creation order (Component::order_).
  void Add(uint64_t order, Component* c) {
    auto at = Find(order);
    if (at != entries_.end() && at->order == order) {
      at->component = c;  // disabled and enabled again before the list was compacted
      return;
    }
    if (at != entries_.end()) ++version_;  // shifts the walk in progress
    entries_.insert(at, {order, c});
  }
  void Remove(uint64_t order) {
    auto at = Find(order);
    if (at == entries_.end() || at->order != order || !at->component) return;
    at->component = nullptr;
    stale_ = true;
  }
  // The end of the frame will drop entries that ask to be dropped.
  void MarkStale() { stale_ = true; }

  // Calls visit(component) for each listed component created before limit, in order.
  template <class Visit>
  void Walk(uint64_t limit, Visit&& visit) {
    uint64_t version = version_;
    for (size_t i = 0; i < entries_.size() && entries_[i].order < limit; ++i) {
      Entry e = entries_[i];
      if (!e.component) continue;
      visit(e.component);
      if (version_ != version) {  // an insertion moved the entries: find our place again
        version = version_;
        i = size_t(Find(e.order) - entries_.begin());
      }
    }
  }

  // Drops holes and the components drop(component) names, when there may be some.
  template <class Drop>
  void Compact(Drop&& drop) {
    if (!stale_) return;
    stale_ = false;
    std::erase_if(entries_, [&](const Entry& e) { return !e.component || drop(e.component); });
  }

  size_t size() const { return entries_.size(); }
  void Reserve(size_t n) { entries_.reserve(n); }

 private:
  struct Entry {
    uint64_t order;
    Component* component;  // nullptr: disabled since the last compaction
  };
  std::vector<Entry>::iterator Find(uint64_t order) {
    // New components come last: check the end before searching.
    if (entries_.empty() || entries_.back().order < order) return entries_.end();
    return std::lower_bound(entries_.begin(), entries_.end(), order,
                            [](const Entry& e, uint64_t o) { return e.order < o; });
  }

  std::vector<Entry> entries_;
  uint64_t version_ = 0;
  bool stale_ = false;
};

}  // namespace eng
