#pragma once
// A worker process's verification threads: each is a VerifyWorker of its own, with its own
// Redis connection and consumer name, so a thread that dies with the process leaves its
// entries to be taken over exactly as a dead process's are. They share the verifier
// (RunVerifier may be called from several threads at once).
#include <atomic>
#include <string>

#include "RunVerifier.h"
#include "VerifyWorker.h"

namespace board {

// The consumer of thread k (1..jobs): the worker's name alone when it has one thread.
std::string ThreadConsumer(const std::string& consumer, int k, int jobs);

// Runs `jobs` workers on threads of their own until `stop` turns true.
void RunWorkerThreads(const WorkerOptions& options, int jobs, RunVerifier& verifier, const std::atomic<bool>& stop);

}  // namespace board
