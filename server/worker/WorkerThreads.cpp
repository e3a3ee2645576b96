/*
 * Starts one VerifyWorker per thread and returns only after joining them all, because the threads
 * use the caller's verifier and stop flag by reference.
 */
#include "WorkerThreads.h"

#include <thread>
#include <vector>

namespace board {

std::string ThreadConsumer(const std::string& consumer, int k, int jobs) {
  // With two jobs, "host" becomes "host-1" and "host-2".
  return jobs == 1 ? consumer : consumer + "-" + std::to_string(k);
}

void RunWorkerThreads(const WorkerOptions& options, int jobs, RunVerifier& verifier, const std::atomic<bool>& stop) {
  std::vector<std::thread> threads;
  for (int k = 1; k <= jobs; ++k) {
    WorkerOptions mine = options;
    mine.consumer = ThreadConsumer(options.consumer, k, jobs);
    threads.emplace_back([mine, &verifier, &stop] { VerifyWorker(mine, verifier).Run(stop); });
  }
  for (std::thread& t : threads) t.join();
}

}  // namespace board
