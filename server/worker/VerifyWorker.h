#pragma once
// A verification worker: reads submissions through the stream's consumer group, verifies
// each replay, writes the verdict (BoardStore::ApplyVerdict, once per submission), then
// acknowledges and deletes the entry. It reads every shard of the stream (bw:shards). Entries left pending by a worker that died are taken
// over with XAUTOCLAIM once idle for `claimIdleMs`; the verdict script makes a second
// verification of the same entry harmless. An entry handed out more than kMaxDeliveries
// times (it kills the workers that take it) is rejected as "unverifiable". Redis going away costs a retry, never the process.
// With a verified run's verdict go its character and, on a day's board, its bytes and
// (for a run of the player's own, DailyRules.h) its taps, for the copy check.
#include <atomic>
#include <cstdint>
#include <map>
#include <string>

#include "Redis.h"
#include "RunVerifier.h"

namespace board {

struct WorkerOptions {
  RedisEndpoint redis;
  std::string consumer;  // unique per worker (host and pid by default)
  int batch = 16;
  int blockMs = 500;
  int claimIdleMs = 30000;
};

class VerifyWorker {
 public:
  static constexpr long long kMaxDeliveries = 5;

  VerifyWorker(WorkerOptions options, RunVerifier& verifier);
  // Works until `stop` turns true (checked at least every blockMs).
  void Run(const std::atomic<bool>& stop);
  // One claim pass and one read; the number of entries handled. Throws RedisError.
  int Step();

 private:
  // How often each of these claimed entries has been handed out.
  std::map<std::string, long long> Deliveries(const std::string& stream, const Reply& entries);
  int Handle(const std::string& stream, const Reply& entries, const std::map<std::string, long long>& deliveries);
  void HandleEntry(const std::string& stream, const std::string& id, const Reply& fields, long long deliveries);
  int Claim(const std::string& stream);

  WorkerOptions options_;
  RunVerifier& verifier_;
  Redis redis_;
  std::int64_t lastClaimMs_ = 0;
  int shards_ = 1;  // the most shards seen announced
};

}  // namespace board
