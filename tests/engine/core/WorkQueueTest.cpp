// Worker jobs: results come back whoever ran them, and a job nobody has started yet
// runs on the thread that wants it instead of waiting behind the queue.
#include "engine/core/WorkQueue.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <vector>

namespace {

TEST(WorkQueue, EveryJobsResultComesBack) {
  eng::WorkQueue queue(3);
  std::vector<eng::Task<int>> tasks;
  for (int i = 0; i < 40; ++i) tasks.push_back(queue.Submit([i] { return i * i; }));
  for (int i = 0; i < 40; ++i) EXPECT_EQ(tasks[size_t(i)].Take(), i * i);
  EXPECT_FALSE(tasks[0].valid()) << "taken once";
}

// A queue of one worker, held by a job until released.
struct HeldWorker {
  std::promise<void> busy, release;
  bool released = false;
  eng::WorkQueue queue{1};  // after the promises: its worker is joined before they go
  eng::Task<int> blocker;

  HeldWorker() {
    std::shared_future<void> go = release.get_future().share();
    blocker = queue.Submit([this, go] {
      busy.set_value();
      go.wait();
      return 7;
    });
    busy.get_future().wait();
  }
  ~HeldWorker() { Release(); }
  void Release() {
    if (!released) release.set_value();
    released = true;
  }
};

TEST(WorkQueue, AJobNoWorkerHasStartedRunsOnTheTaker) {
  HeldWorker held;
  eng::Task<std::thread::id> queued = held.queue.Submit([] { return std::this_thread::get_id(); });
  EXPECT_FALSE(queued.ready());
  EXPECT_EQ(queued.Take(), std::this_thread::get_id()) << "run here, not waited for";
  held.Release();
  EXPECT_EQ(held.blocker.Take(), 7);
}

// Whether the queued job was dropped or reached the worker first depends on timing; either
// way its result can be taken.
TEST(WorkQueue, AStopFinishesTheRunningJobAndLeavesEveryTaskTakeable) {
  HeldWorker held;
  eng::Task<int> queued = held.queue.Submit([] { return 8; });
  std::thread stopper([&] { held.queue.Stop(); });  // waits for the running job
  held.Release();
  stopper.join();
  EXPECT_TRUE(held.blocker.ready()) << "a started job finishes";
  EXPECT_EQ(held.blocker.Take(), 7);
  EXPECT_EQ(queued.Take(), 8);
  eng::Task<int> late = held.queue.Submit([] { return 9; });
  EXPECT_EQ(late.Take(), 9) << "after a stop, jobs run on their taker";
}

TEST(WorkQueue, AJobsExceptionReachesItsTaker) {
  eng::WorkQueue queue(2);
  eng::Task<int> task = queue.Submit([]() -> int { throw std::runtime_error("bad art"); });
  EXPECT_THROW(task.Take(), std::runtime_error);
}

// The browser build without threads: every job is done by the time Submit returns.
TEST(WorkQueue, AQueueWithoutThreadsRunsEachJobAsItIsGiven) {
  eng::WorkQueue queue(0);
  eng::Task<std::thread::id> task = queue.Submit([] { return std::this_thread::get_id(); });
  EXPECT_TRUE(task.ready());
  EXPECT_EQ(task.Take(), std::this_thread::get_id());
  queue.Stop();
  eng::Task<int> late = queue.Submit([] { return 9; });
  EXPECT_FALSE(late.ready()) << "nothing runs at Submit after a stop";
  EXPECT_EQ(late.Take(), 9);
}

}  // namespace
