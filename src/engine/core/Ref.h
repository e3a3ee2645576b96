#pragma once
// Weak, non-owning reference to a scene object or component. Compares equal to
// nullptr once the target has been destroyed (at the end of the frame of its Destroy).
#include <cassert>
#include <cstddef>

#include "engine/core/Object.h"

namespace eng {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : id_(target ? target->Handle() : HandleId{}) {}
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  // Ref<T> is only ever built from a T*, so the downcast is safe.
  T* Get() const { return static_cast<T*>(Object::Resolve(id_)); }
  T* operator->() const {
    T* p = Get();
    assert(p && "dereferenced a destroyed reference");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() { id_ = {}; }

 private:
  HandleId id_;
};

}  // namespace eng
