#pragma once
// Routines: C++20 coroutines that a component starts and the engine resumes between
// frames (frame step 5). A routine awaits next_frame(), seconds(s) (scaled time),
// realtime(s) (real time, unaffected by time scale) or until(pred); it may also
// co_await another Routine, which runs to its end first.
#include "engine/core/CoroutineHeader.h"
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace eng {

struct RoutineSlot;

struct RoutineId {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool valid() const { return index != 0; }
  constexpr bool operator==(const RoutineId&) const = default;
};

class Routine {
 public:
  struct promise_type {
    RoutineSlot* slot = nullptr;
    std::coroutine_handle<> continuation;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }

  Handle Release() { return std::exchange(h_, {}); }
  bool valid() const { return bool(h_); }

  // Awaiting a routine runs it inside the caller's slot and resumes the caller at its end.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  Handle h_;
};

enum class WaitKind : uint8_t { None, NextFrame, Seconds, Realtime, Until };

// One running routine, owned by the scheduler.
struct RoutineSlot {
  Routine::Handle root;
  Routine::Handle leaf;  // the innermost routine that is waiting
  WaitKind wait = WaitKind::None;
  double wakeAt = 0;
  int64_t waitFrame = 0;
  std::function<bool()> predicate;
  bool finished = false;
  bool stopped = false;
};

struct WaitNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct WaitSeconds {
  double seconds;
  bool realtime;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

inline WaitNextFrame next_frame() { return {}; }
inline WaitSeconds seconds(double s) { return {s, false}; }
inline WaitSeconds realtime(double s) { return {s, true}; }
inline WaitUntil until(std::function<bool()> pred) { return {std::move(pred)}; }

}  // namespace eng
