#pragma once
// Objects by one key (their tag, or their name), each list in scene order, so a search
// walks only the objects that match. Removal leaves a hole that lookups skip and that
// the list sheds once holes are half of it: tearing down a whole scene stays linear.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

class GameObject;

class ObjectIndex {
 public:
  // order: the object's place in its scene (increasing along the scene's list).
  void Add(std::string_view key, uint64_t order, GameObject* obj);
  void Remove(std::string_view key, uint64_t order);

  // Calls fn on each object under key in scene order until it returns true; whether one did.
  template <class Fn>
  bool Visit(std::string_view key, Fn&& fn) const {
    auto it = lists_.find(key);
    if (it == lists_.end()) return false;
    for (const Entry& e : it->second.entries)
      if (e.object && fn(*e.object)) return true;
    return false;
  }

 private:
  struct Entry {
    uint64_t order;
    GameObject* object;  // nullptr: a hole
  };
  struct List {
    std::vector<Entry> entries;
    size_t holes = 0;
  };
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, List, Hash, std::equal_to<>> lists_;
};

}  // namespace eng
