#pragma once
// Multicast event. Listeners add themselves (usually in OnEnable) and remove themselves
// (usually in OnDisable). Raising with no listener does nothing. A listener added while
// the event is being raised is called from the next raise on; one removed is not called.
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace eng {

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for Remove. owner (optional) lets RemoveOwner drop all of an owner's listeners.
  uint64_t Add(Listener fn, const void* owner = nullptr) {
    uint64_t id = ++lastId_;
    listeners_.push_back({id, owner, std::move(fn), false});
    return id;
  }
  void Remove(uint64_t id) {
    for (auto& l : listeners_)
      if (l.id == id) l.removed = true;
    Compact();
  }
  void RemoveOwner(const void* owner) {
    for (auto& l : listeners_)
      if (owner && l.owner == owner) l.removed = true;
    Compact();
  }
  void Clear() {
    for (auto& l : listeners_) l.removed = true;
    Compact();
  }
  size_t Count() const {
    size_t n = 0;
    for (auto& l : listeners_) n += !l.removed;
    return n;
  }

  void Invoke(Args... args) {
    ++raising_;
    // deque keeps element addresses while listeners are appended during the raise
    size_t n = listeners_.size();
    for (size_t i = 0; i < n; ++i) {
      auto& l = listeners_[i];
      if (!l.removed) l.fn(args...);
    }
    --raising_;
    Compact();
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  struct Entry {
    uint64_t id;
    const void* owner;
    Listener fn;
    bool removed;
  };
  void Compact() {
    if (raising_ > 0) return;
    std::erase_if(listeners_, [](const Entry& e) { return e.removed; });
  }

  std::deque<Entry> listeners_;
  uint64_t lastId_ = 0;
  int raising_ = 0;
};

}  // namespace eng
