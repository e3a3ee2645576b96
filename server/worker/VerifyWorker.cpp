/*
 * Takes submitted runs from sharded Redis streams through a consumer group, verifies them and
 * writes their verdicts. Run repeats Step until told to stop; a step first takes over entries left
 * idle, through Claim, then reads new ones, and both paths meet in Handle and HandleEntry. An
 * entry is acknowledged and deleted only after its verdict is written, so a run whose worker dies
 * stays pending and is delivered again. The delivery count ends that cycle: past the limit a run
 * is refused without being simulated.
 */
#include "VerifyWorker.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "BoardStore.h"
#include "DailyRules.h"
#include "engine/core/Log.h"
#include "replay/Daily.h"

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

// A verified run's character goes with its verdict; on a day's board also its bytes (to
// publish once the day closes) and, when it is a player's own, its taps (the copy check).
void KeepFacts(Verdict& v, std::span<const std::uint8_t> bytes, std::string_view replay, RunVerifier& verifier) {
  RunFacts facts = verifier.Facts(bytes);
  v.character = facts.character;
  if (!replay::DayOfBoard(v.board)) return;
  v.replay = replay;
  if (facts.taps.size() >= kOwnRunTaps) v.taps = std::move(facts.taps);
}

}  // namespace

VerifyWorker::VerifyWorker(WorkerOptions options, RunVerifier& verifier)
    : options_(std::move(options)), verifier_(verifier), redis_(options_.redis) {
  // A blocked read may rightly stay silent for blockMs, so the client has to wait longer than
  // that: with 5000 and a normal timeout of 2000 it gives up after 7000 ms.
  redis_.SetTimeoutMs(options_.blockMs + options_.redis.timeoutMs);
}

// `stop` is looked at between steps only, so a stop waits for the current batch or blocked read to
// end. `reported` keeps an outage to one warning and one "is back" line, however many retries it
// takes.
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
  // Each time: a Redis that lost its data (restarted without persistence) gets them back.
  const int shards = shards_ = std::max(shards_, Shards(redis_));
  for (int k = 0; k < shards; ++k) EnsureGroup(redis_, StreamKey(k));
  int handled = 0;
  // Looking twice per idle period bounds the delay: with claimIdleMs at 60000 the look comes every
  // 30 s or so. The time is set before claiming, so a claim that throws is not repeated on each
  // retry.
  if (NowMs() - lastClaimMs_ >= options_.claimIdleMs / 2) {
    lastClaimMs_ = NowMs();
    for (int k = 0; k < shards; ++k) handled += Claim(StreamKey(k));
  }
  // Every shard without waiting, then the last one waits: a quiet board costs one blocked read.
  for (int k = 0; k < shards; ++k) {
    const std::string stream = StreamKey(k);
    std::vector<std::string> args = {"XREADGROUP", "GROUP", kGroup, options_.consumer, "COUNT",
                                     std::to_string(options_.batch)};
    // With 4 shards, 0 to 2 are read at once and only shard 3 may block, and only if this step has
    // handled nothing yet. Blocking after work was found would delay the next look at the other
    // shards.
    if (k + 1 == shards && handled == 0) args.insert(args.end(), {"BLOCK", std::to_string(options_.blockMs)});
    // ">" asks for entries not yet delivered to the group; pending ones come back only through
    // Claim.
    args.insert(args.end(), {"STREAMS", stream, ">"});
    Reply read = redis_.Command(std::vector<std::string_view>(args.begin(), args.end()));
    if (read.IsError()) throw RedisError("redis: " + read.str);
    // The answer holds a pair of stream name and entries. A read that found nothing has no
    // elements, so the loop is skipped. The empty map makes Handle count these entries as
    // delivered once.
    for (const Reply& s : read.elements)
      if (s.elements.size() == 2) handled += Handle(stream, s.elements[1], {});
  }
  return handled;
}

int VerifyWorker::Claim(const std::string& stream) {
  int handled = 0;
  std::string cursor = "0-0";
  do {
    Reply claimed = redis_.Command({"XAUTOCLAIM", stream, kGroup, options_.consumer, std::to_string(options_.claimIdleMs),
                                    cursor, "COUNT", std::to_string(options_.batch)});
    if (claimed.IsError() || claimed.elements.size() < 2) break;
    // XAUTOCLAIM scans in pieces and returns where to go on; "0-0" means the whole pending list
    // has been seen.
    cursor = claimed.elements[0].str;
    if (!claimed.elements[1].elements.empty())
      eng::Log::Info("worker " + options_.consumer + ": took over " +
                     std::to_string(claimed.elements[1].elements.size()) + " idle submissions");
    // The counts are read after the claim, which itself counts as a delivery, so they include the
    // try about to be made.
    handled += Handle(stream, claimed.elements[1], Deliveries(stream, claimed.elements[1]));
  } while (cursor != "0-0");
  return handled;
}

std::map<std::string, long long> VerifyWorker::Deliveries(const std::string& stream, const Reply& entries) {
  std::map<std::string, long long> out;
  if (entries.elements.empty()) return out;
  // Each row of this answer is id, consumer, idle time and delivery count, hence element 3. It
  // asks for this consumer only, which owns the entries since the claim. An id that is not in the
  // answer is taken by Handle as a first delivery.
  Reply pending = redis_.Command({"XPENDING", stream, kGroup, "-", "+", std::to_string(options_.batch * 4),
                                  options_.consumer});
  for (const Reply& p : pending.elements)
    if (p.elements.size() == 4) out[p.elements[0].str] = p.elements[3].integer;
  return out;
}

int VerifyWorker::Handle(const std::string& stream, const Reply& entries,
                         const std::map<std::string, long long>& deliveries) {
  int n = 0;
  for (const Reply& entry : entries.elements) {
    if (entry.elements.size() != 2) continue;
    const auto it = deliveries.find(entry.elements[0].str);
    HandleEntry(stream, entry.elements[0].str, entry.elements[1], it == deliveries.end() ? 1 : it->second);
    ++n;
  }
  return n;
}

void VerifyWorker::HandleEntry(const std::string& stream, const std::string& id, const Reply& fields,
                               long long deliveries) {
  Verdict v;
  v.id = SubmissionId(stream, id);
  std::string run;
  // A view into `fields`, so the replay's bytes are not copied; the Reply must outlive this call.
  std::string_view replay;
  // Fields come as a flat list of key, value, key, value. Unknown keys are passed over.
  for (size_t i = 0; i + 1 < fields.elements.size(); i += 2) {
    const std::string& key = fields.elements[i].str;
    const std::string& value = fields.elements[i + 1].str;
    if (key == "board") v.board = value;
    if (key == "player") v.player = value;
    if (key == "name") v.name = value;
    if (key == "run") run = value;
    if (key == "replay") replay = value;
  }
  // The entry's id is the time the server took the run: ties go to the earlier one.
  v.unixMs = std::strtoll(id.c_str(), nullptr, 10);
  // If the limit were 3, the fourth delivery would be refused here and logged as given up after 3
  // tries, since this one is not tried.
  if (!v.board.empty() && !v.player.empty() && deliveries > kMaxDeliveries) {
    // Workers died on this run again and again: refuse it instead of losing more workers.
    v.reason = "unverifiable";
    ApplyVerdict(redis_, v, run);
    eng::Log::Warning("worker " + options_.consumer + ": gave up on " + v.board + "/" + id + " after " +
                      std::to_string(deliveries - 1) + " tries");
  } else if (!v.board.empty() && !v.player.empty()) {
    const std::int64_t started = SteadyUs();
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(replay.data()), replay.size());
    // An exception from here skips the verdict and the acknowledgement below, which leaves the
    // entry pending for another try.
    const VerifyResult result = verifier_.Verify(bytes);
    const std::int64_t busy = SteadyUs() - started;
    // A score above kMaxScore is refused even when the simulation reproduced it, and goes out as
    // "bad-file" since its outcome would name it reproduced.
    v.verified = result.outcome == VerifyOutcome::Reproduced && result.score <= kMaxScore;
    v.score = result.score;
    v.reason = v.verified ? "" : result.score > kMaxScore ? "bad-file" : OutcomeName(result.outcome);
    if (v.verified) KeepFacts(v, bytes, replay, verifier_);
    bool copied = false;
    if (ApplyVerdict(redis_, v, run, &copied) && (!v.verified || copied))
      eng::Log::Info("worker " + options_.consumer + ": rejected " + v.board + "/" + id + ": " +
                     (copied ? std::string("copied (another player's run of the day, sent first)")
                             : v.reason + (result.reason.empty() ? "" : " (" + result.reason + ")")));
    const std::string workerKey = "bw:worker:" + options_.consumer;
    // A retired worker's counters go a day after its last run (and with them its metrics).
    redis_.Pipeline({{"HINCRBY", workerKey, "verified", "1"},
                     {"HINCRBY", workerKey, "busy-us", std::to_string(busy)},
                     {"EXPIRE", workerKey, "86400"},
                     {"SADD", "bw:workers", options_.consumer}});
  } else {
    eng::Log::Warning("worker " + options_.consumer + ": dropped malformed entry " + id);
  }
  // This must stay last: acknowledged any earlier, a run would be lost if the worker died before
  // its verdict was stored. A worker that dies just before this line leaves a judged run pending,
  // so ApplyVerdict can meet the same run twice. Malformed entries are removed here too, or they
  // would come back for ever.
  redis_.Pipeline({{"XACK", stream, kGroup, id}, {"XDEL", stream, id}});
}

}  // namespace board
