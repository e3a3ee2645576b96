#pragma once
// The seam between the board and the game's simulation. A worker hands every submitted
// replay to a RunVerifier and writes the score only when the outcome is Reproduced.
//
// Rules for an implementation:
// - Verify is a pure function of the bytes: the same replay gives the same result on any
//   worker, any number of times (a crashed worker's entry is verified again elsewhere).
// - Reproduced means: the replay re-simulated in this build ends with exactly the score the
//   replay claims; `score` is that score. A claim the simulation does not reach is
//   NotReproduced. Bytes that do not parse are BadFile. A replay recorded by another build
//   is ForeignVersion, with `reason` naming both builds.
// - Inspect is the cheap part of Verify (header and version only, no simulation): the HTTP
//   servers call it to refuse a bad file or a foreign build at once. It answers Reproduced
//   with score 0 when the replay is worth queueing.
// - Both may be called from several threads at once.
// - The HTTP service holds only the inspecting half (RunInspector): it never simulates.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace board {

// Impossible: decodes, but the game could not have recorded it (refused at submit).
// Unverifiable: the simulation ran past its step budget or CPU-time limit (refused at once).
enum class VerifyOutcome { Reproduced, NotReproduced, BadFile, ForeignVersion, Impossible, Unverifiable };

struct VerifyResult {
  VerifyOutcome outcome = VerifyOutcome::BadFile;
  std::int64_t score = 0;  // when Reproduced
  std::string reason;      // a short clear text when not Reproduced
};

// The word used in metrics, statuses and rejection counts.
const char* OutcomeName(VerifyOutcome outcome);

// What a worker keeps of a run beside its score: the character it was played with (-1
// when the format has none) and its taps' steps, which tell a copied daily run.
struct RunFacts {
  int character = -1;
  std::vector<std::uint32_t> taps;
};

// What the HTTP service needs of a verifier: the check at submit, never a simulation.
class RunInspector {
 public:
  virtual ~RunInspector() = default;
  virtual VerifyResult Inspect(std::span<const std::uint8_t> replay) = 0;
  // The build whose replays this verifier reproduces (shown by /healthz and the page).
  virtual std::string BuildVersion() const = 0;
  // What names one run however it is sent: the same run re-signed by another key or sent
  // again has the same fingerprint (64 hex). By default the replay's bytes with the
  // sender's key, as a format with no identity of its own can only recognise a re-send.
  virtual std::string Fingerprint(std::span<const std::uint8_t> replay, const std::string& player);
  // Empty when the replay may be credited to `player`; otherwise why not (a replay that
  // names who played it names the signer). The stand-in format names nobody.
  virtual std::string ClaimProblem(std::span<const std::uint8_t>, const std::string&) { return {}; }
  // Empty when the replay may go to a board of `day` with that day's `seed` (an empty
  // day: an endless board, where a daily run does not count); otherwise why not. A
  // format with no days has no daily runs.
  virtual std::string DayProblem(std::span<const std::uint8_t>, const std::string& day, std::uint64_t) {
    return day.empty() ? std::string() : "not the day's start: not a daily run";
  }
  virtual RunFacts Facts(std::span<const std::uint8_t>) { return {}; }
};

class RunVerifier : public RunInspector {
 public:
  virtual VerifyResult Verify(std::span<const std::uint8_t> replay) = 0;
};

}  // namespace board
