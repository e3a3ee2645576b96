#pragma once
// A stand-in replay format for the board's own tests, `make board` and the load bench,
// until the game's replay verifier is plugged in (see VerifierFactory.cpp). It is not the
// game's format: a "run" here is a list of step bytes whose score is the count of non-zero
// steps, so a forged claim or an edited byte is caught like a real re-simulation would.
//
// Layout (little-endian):
//   "BWTR"  u8 build-length  build bytes  i64 claimed score  u32 work-ms  step bytes...
// work-ms makes verification take that long (to test a worker killed mid-run).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "RunVerifier.h"

namespace board {

struct TallyRun {
  std::string build;
  std::int64_t claimedScore = 0;
  std::uint32_t workMs = 0;
  std::vector<std::uint8_t> steps;
};

std::vector<std::uint8_t> EncodeTally(const TallyRun& run);
// A run whose claim is its true score, its steps picked from `seed`.
TallyRun HonestTally(std::string build, std::int64_t score, std::uint32_t seed = 1);

class TallyVerifier final : public RunVerifier {
 public:
  explicit TallyVerifier(std::string build) : build_(std::move(build)) {}
  VerifyResult Inspect(std::span<const std::uint8_t> replay) override;
  VerifyResult Verify(std::span<const std::uint8_t> replay) override;
  std::string BuildVersion() const override { return build_; }

 private:
  std::string build_;
};

}  // namespace board
