#pragma once
// Timed invocation of components' named operations (frame step 6, scaled time).
#include <deque>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"

namespace eng {

class Component;

class Invoker {
 public:
  void Add(Component* owner, std::string_view operation, double at, float rate, bool repeating);
  void Cancel(const Component* owner, std::string_view operation);
  void CancelAll(const Component* owner);
  bool IsInvoking(const Component* owner, std::string_view operation) const;
  void Update(double now);
  // The clock jumped by `by` seconds: every due time moves with it.
  void Shift(double by);
  void Clear() { entries_.clear(); }
  size_t Count() const;

 private:
  struct Entry {
    Ref<Component> owner;
    // Plain address for comparing only: unlike the weak reference beside it, it does not turn null
    // when the owner is destroyed.
    const Component* ownerRaw;
    std::string operation;
    double at;
    float rate;
    bool repeating;
    bool cancelled;
  };
  std::deque<Entry> entries_;
  int updating_ = 0;
};

}  // namespace eng
