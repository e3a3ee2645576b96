#include "engine/core/ObjectIndex.h"

#include <algorithm>

namespace eng {
namespace {
constexpr auto kBefore = [](const auto& entry, uint64_t order) { return entry.order < order; };
}  // namespace

void ObjectIndex::Add(std::string_view key, uint64_t order, GameObject* obj) {
  auto it = lists_.find(key);
  if (it == lists_.end()) it = lists_.emplace(std::string(key), List{}).first;
  auto& entries = it->second.entries;
  // New objects join the end of their scene; only a renamed or retagged one goes between.
  if (entries.empty() || entries.back().order < order) {
    entries.push_back({order, obj});
    return;
  }
  auto at = std::lower_bound(entries.begin(), entries.end(), order, kBefore);
  entries.insert(at, {order, obj});
}

void ObjectIndex::Remove(std::string_view key, uint64_t order) {
  auto it = lists_.find(key);
  if (it == lists_.end()) return;
  List& list = it->second;
  auto at = std::lower_bound(list.entries.begin(), list.entries.end(), order, kBefore);
  if (at == list.entries.end() || at->order != order || !at->object) return;
  at->object = nullptr;
  if (++list.holes * 2 < list.entries.size()) return;
  std::erase_if(list.entries, [](const Entry& e) { return !e.object; });
  list.holes = 0;
  if (list.entries.empty()) lists_.erase(it);  // names made up on the fly do not pile up
}

}  // namespace eng
