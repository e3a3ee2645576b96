#pragma once
// Owns running routines and resumes them once a frame (frame step 5).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {

class Component;
struct Time;

class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();

  RoutineId Start(Component* owner, Routine routine, std::string name);
  void Stop(RoutineId id);
  void StopNamed(const Component* owner, std::string_view name);
  void StopAll(const Component* owner);
  bool IsRunning(const Component* owner, std::string_view name) const;
  bool IsRunning(RoutineId id) const;
  size_t RunningCount() const;

  void Resume(const Time& time);
  // The clocks jumped (scaled and real seconds, frames): waits keep what they had left.
  void Shift(double scaled, double real, int64_t frames);
  void Clear();

 private:
  struct Entry {
    RoutineSlot slot;
    Ref<Component> owner;
    const Component* ownerRaw = nullptr;
    std::string name;
    uint32_t generation = 1;
    bool inUse = false;
  };
  Entry* Lookup(RoutineId id) const;
  void Release(Entry& e, uint32_t index);
  bool Ready(const Entry& e, const Time& time) const;

  // Entries are allocated separately because promises point at their slots: growing the vector
  // moves only the pointers.
  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<uint32_t> free_;
  bool resuming_ = false;
};

}  // namespace eng
