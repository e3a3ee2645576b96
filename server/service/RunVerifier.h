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

namespace board {

enum class VerifyOutcome { Reproduced, NotReproduced, BadFile, ForeignVersion };

struct VerifyResult {
  VerifyOutcome outcome = VerifyOutcome::BadFile;
  std::int64_t score = 0;  // when Reproduced
  std::string reason;      // a short clear text when not Reproduced
};

// The word used in metrics, statuses and rejection counts.
const char* OutcomeName(VerifyOutcome outcome);

// What the HTTP service needs of a verifier: the check at submit, never a simulation.
class RunInspector {
 public:
  virtual ~RunInspector() = default;
  virtual VerifyResult Inspect(std::span<const std::uint8_t> replay) = 0;
  // The build whose replays this verifier reproduces (shown by /healthz and the page).
  virtual std::string BuildVersion() const = 0;
};

class RunVerifier : public RunInspector {
 public:
  virtual VerifyResult Verify(std::span<const std::uint8_t> replay) = 0;
};

}  // namespace board
