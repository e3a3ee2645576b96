#pragma once
// Base of everything the scene owns (objects and components). Each gets a
// generation-checked handle so weak references notice destruction instead of
// dereferencing freed memory.
#include <cstdint>
#include <string>

namespace eng {

struct HandleId {
  uint32_t index = 0;  // 0 is the null handle
  uint32_t generation = 0;
  uint32_t world = 0;  // the engine's table (ObjectTable.h)
  constexpr bool operator==(const HandleId&) const = default;
};

class ObjectTable;

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  HandleId Handle() const { return handle_; }
  // Stable per object for the life of the process; never reused.
  uint64_t InstanceId() const { return instanceId_; }

  // The live object behind a handle, or nullptr once it was destroyed.
  static Object* Resolve(HandleId id);
  // Objects alive in the whole process.
  static size_t LiveCount();

 private:
  ObjectTable* table_;
  HandleId handle_;
  uint64_t instanceId_;
};

}  // namespace eng
