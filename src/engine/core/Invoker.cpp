/*
 * Keeps a list of named operations with due times and calls those that are due on each Update.
 * Cancelling only marks an entry; Update removes marked ones once no call is running.
 */
#include "engine/core/Invoker.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace eng {

void Invoker::Add(Component* owner, std::string_view operation, double at, float rate, bool repeating) {
  // The Ref tells whether the owner still exists; the raw pointer is only compared, never
  // followed.
  entries_.push_back({owner, owner, std::string(operation), at, rate, repeating, false});
}

void Invoker::Cancel(const Component* owner, std::string_view operation) {
  for (auto& e : entries_)
    if (e.ownerRaw == owner && e.operation == operation) e.cancelled = true;
}

void Invoker::CancelAll(const Component* owner) {
  for (auto& e : entries_)
    if (e.ownerRaw == owner) e.cancelled = true;
}

bool Invoker::IsInvoking(const Component* owner, std::string_view operation) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return !e.cancelled && e.ownerRaw == owner && e.operation == operation;
  });
}

size_t Invoker::Count() const {
  return size_t(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.cancelled; }));
}

void Invoker::Shift(double by) {
  for (Entry& e : entries_) e.at += by;
}

void Invoker::Update(double now) {
  ++updating_;
  // Entries added by an operation during this pass wait for the next Update, even if already due.
  size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    if (e.cancelled || e.at > now) continue;
    Component* owner = e.owner.Get();
    if (!owner || owner->IsDestroyPending()) {
      e.cancelled = true;
      continue;
    }
    if (e.repeating) {
      // Counted from the due time, not from now, so late frames cause no drift. An entry fires at
      // most once per pass: due at 1.0 with rate 0.5 and now 2.2, it moves to 1.5 and fires again
      // next Update.
      e.at += e.rate;
    } else {
      e.cancelled = true;
    }
    owner->CallOperation(e.operation);  // deque: e stays valid if this adds entries
  }
  --updating_;
  if (updating_ == 0) std::erase_if(entries_, [](const Entry& e) { return e.cancelled; });
}

}  // namespace eng
