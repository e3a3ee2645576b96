#pragma once
// A few worker threads that run jobs in the order given. A job whose result is taken
// before a worker has started it runs on the taker instead, so the main thread never
// waits behind other jobs in the queue. The threads start with the first job: one
// thread a job (std::async) cost 0.1 ms each to start and an arena each to keep. A queue
// of no threads (a build without them, the browser's) runs each job as it is given.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

// A browser build without pthreads has no threads to start: its queues run jobs in place.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kBuildHasThreads = false;
#else
inline constexpr bool kBuildHasThreads = true;
#endif

template <class T>
class Task {
 public:
  struct State {
    std::atomic<bool> claimed{false};
    std::function<T()> fn;
    std::promise<T> promise;
    std::future<T> result = promise.get_future();

    void Run() {
      if (claimed.exchange(true)) return;
      try {
        promise.set_value(fn());
      } catch (...) {
        promise.set_exception(std::current_exception());
      }
      fn = nullptr;
    }
  };

  Task() = default;
  explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}

  bool valid() const { return state_ != nullptr; }
  // Done by a worker: Take returns at once.
  bool ready() const {
    return state_ && state_->result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  }
  // The result, run here if no worker has started it; the task is empty after.
  T Take() {
    std::shared_ptr<State> state = std::move(state_);
    state->Run();
    return state->result.get();
  }

 private:
  std::shared_ptr<State> state_;
};

class WorkQueue {
 public:
  explicit WorkQueue(int threads) : threads_(threads < 0 ? 0 : threads) {}
  ~WorkQueue() { Stop(); }
  WorkQueue(const WorkQueue&) = delete;
  WorkQueue& operator=(const WorkQueue&) = delete;

  template <class Fn>
  auto Submit(Fn fn) -> Task<decltype(fn())> {
    using T = decltype(fn());
    auto state = std::make_shared<typename Task<T>::State>();
    state->fn = std::move(fn);
    Push([state] { state->Run(); });
    return Task<T>(state);
  }

  // Jobs not started are dropped (Take runs them on the caller), running ones finish,
  // the threads end. Idempotent; Submit after it runs nothing on workers.
  void Stop();

 private:
  void Push(std::function<void()> job);
  void Work();

  const int threads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> workers_;
  bool stopping_ = false;
};

}  // namespace eng
