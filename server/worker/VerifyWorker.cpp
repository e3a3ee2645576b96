#include "VerifyWorker.h"

#include <chrono>
#include <thread>

#include "BoardStore.h"
#include "engine/core/Log.h"

namespace board {
namespace {

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::int64_t SteadyUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

VerifyWorker::VerifyWorker(WorkerOptions options, RunVerifier& verifier)
    : options_(std::move(options)), verifier_(verifier), redis_(options_.redis) {
  redis_.SetTimeoutMs(options_.blockMs + options_.redis.timeoutMs);
}

void VerifyWorker::Run(const std::atomic<bool>& stop) {
  bool reported = false;
  while (!stop) {
    try {
      Step();
      if (reported) eng::Log::Info("worker " + options_.consumer + ": redis is back");
      reported = false;
    } catch (const RedisError& e) {
      if (!reported) eng::Log::Warning("worker " + options_.consumer + ": " + e.what() + ", retrying");
      reported = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
    } catch (const std::exception& e) {
      // The entry stays pending: it comes back through XAUTOCLAIM, and after too many
      // tries it is refused as unverifiable.
      eng::Log::Error("worker " + options_.consumer + ": " + e.what());
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
  }
}

int VerifyWorker::Step() {
  EnsureGroup(redis_);
  int handled = 0;
  if (NowMs() - lastClaimMs_ >= options_.claimIdleMs / 2) {
    lastClaimMs_ = NowMs();
    std::string cursor = "0-0";
    do {
      Reply claimed = redis_.Command({"XAUTOCLAIM", kStreamKey, kGroup, options_.consumer,
                                      std::to_string(options_.claimIdleMs), cursor, "COUNT",
                                      std::to_string(options_.batch)});
      if (claimed.IsError() || claimed.elements.size() < 2) break;
      cursor = claimed.elements[0].str;
      if (!claimed.elements[1].elements.empty())
        eng::Log::Info("worker " + options_.consumer + ": took over " +
                       std::to_string(claimed.elements[1].elements.size()) + " idle submissions");
      handled += Handle(claimed.elements[1], Deliveries(claimed.elements[1]));
    } while (cursor != "0-0");
  }
  Reply read = redis_.Command({"XREADGROUP", "GROUP", kGroup, options_.consumer, "COUNT", std::to_string(options_.batch),
                               "BLOCK", std::to_string(options_.blockMs), "STREAMS", kStreamKey, ">"});
  if (read.IsError()) throw RedisError("redis: " + read.str);
  for (const Reply& stream : read.elements)
    if (stream.elements.size() == 2) handled += Handle(stream.elements[1], {});
  return handled;
}

std::map<std::string, long long> VerifyWorker::Deliveries(const Reply& entries) {
  std::map<std::string, long long> out;
  if (entries.elements.empty()) return out;
  Reply pending = redis_.Command({"XPENDING", kStreamKey, kGroup, "-", "+", std::to_string(options_.batch * 4),
                                  options_.consumer});
  for (const Reply& p : pending.elements)
    if (p.elements.size() == 4) out[p.elements[0].str] = p.elements[3].integer;
  return out;
}

int VerifyWorker::Handle(const Reply& entries, const std::map<std::string, long long>& deliveries) {
  int n = 0;
  for (const Reply& entry : entries.elements) {
    if (entry.elements.size() != 2) continue;
    const auto it = deliveries.find(entry.elements[0].str);
    HandleEntry(entry.elements[0].str, entry.elements[1], it == deliveries.end() ? 1 : it->second);
    ++n;
  }
  return n;
}

void VerifyWorker::HandleEntry(const std::string& id, const Reply& fields, long long deliveries) {
  Verdict v;
  v.id = id;
  std::string_view replay;
  for (size_t i = 0; i + 1 < fields.elements.size(); i += 2) {
    const std::string& key = fields.elements[i].str;
    const std::string& value = fields.elements[i + 1].str;
    if (key == "board") v.board = value;
    if (key == "player") v.player = value;
    if (key == "name") v.name = value;
    if (key == "replay") replay = value;
  }
  // The entry's id is the time the server took the run: ties go to the earlier one.
  v.unixMs = std::strtoll(id.c_str(), nullptr, 10);
  if (!v.board.empty() && !v.player.empty() && deliveries > kMaxDeliveries) {
    // Workers died on this run again and again: refuse it instead of losing more workers.
    v.reason = "unverifiable";
    ApplyVerdict(redis_, v);
    eng::Log::Warning("worker " + options_.consumer + ": gave up on " + v.board + "/" + id + " after " +
                      std::to_string(deliveries - 1) + " tries");
  } else if (!v.board.empty() && !v.player.empty()) {
    const std::int64_t started = SteadyUs();
    const VerifyResult result = verifier_.Verify(
        std::span(reinterpret_cast<const std::uint8_t*>(replay.data()), replay.size()));
    const std::int64_t busy = SteadyUs() - started;
    v.verified = result.outcome == VerifyOutcome::Reproduced && result.score <= kMaxScore;
    v.score = result.score;
    v.reason = v.verified ? "" : result.score > kMaxScore ? "bad-file" : OutcomeName(result.outcome);
    if (ApplyVerdict(redis_, v) && !v.verified)
      eng::Log::Info("worker " + options_.consumer + ": rejected " + v.board + "/" + id + ": " + v.reason +
                     (result.reason.empty() ? "" : " (" + result.reason + ")"));
    const std::string workerKey = "bw:worker:" + options_.consumer;
    redis_.Pipeline({{"HINCRBY", workerKey, "verified", "1"},
                     {"HINCRBY", workerKey, "busy-us", std::to_string(busy)},
                     {"SADD", "bw:workers", options_.consumer}});
  } else {
    eng::Log::Warning("worker " + options_.consumer + ": dropped malformed entry " + id);
  }
  redis_.Pipeline({{"XACK", kStreamKey, kGroup, id}, {"XDEL", kStreamKey, id}});
}

}  // namespace board
