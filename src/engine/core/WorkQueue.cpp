/*
 * Runs queued jobs on threads started as the backlog calls for them, or in place when the queue
 * has none.
 */
#include "engine/core/WorkQueue.h"

namespace eng {

void WorkQueue::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  // Joined without holding mutex_, which the workers need to wake, see stopping_ and leave.
  for (std::thread& t : workers_) t.join();
  workers_.clear();
}

void WorkQueue::Push(std::function<void()> job) {
  if (threads_ == 0) {
    if (!stopping_) job();
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;
    jobs_.push_back(std::move(job));
    if (workers_.size() < size_t(threads_) && workers_.size() < jobs_.size())
      workers_.emplace_back([this] { Work(); });
  }
  wake_.notify_one();
}

void WorkQueue::Work() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Runs unlocked, so other workers can take jobs and a job may itself submit.
    job();
  }
}

}  // namespace eng
