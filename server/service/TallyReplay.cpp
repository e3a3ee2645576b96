/*
 * Writes and reads the tally format and verifies it by counting. EncodeTally and Decode must agree
 * on the layout byte for byte, as there is no format version beside the magic. Inspect decodes the
 * header and compares builds; Verify runs Inspect first and counts the steps only when that
 * passes, so both refuse a bad header with the same answer.
 */
#include "TallyReplay.h"

#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

namespace board {
namespace {

constexpr char kMagic[4] = {'B', 'W', 'T', 'R'};

std::optional<TallyRun> Decode(std::span<const std::uint8_t> bytes, std::string* why) {
  // Five bytes are the magic and the build length, so bytes[4] may be read once this has passed.
  if (bytes.size() < 5 || std::memcmp(bytes.data(), kMagic, 4) != 0) {
    *why = "not a replay file";
    return std::nullopt;
  }
  TallyRun run;
  const size_t buildLength = bytes[4];
  size_t at = 5;
  // The 12 bytes are the score (8) and work-ms (4). A build of 3 bytes needs at least 5 + 3 + 12 =
  // 20 bytes; exactly 20 is a valid run with no steps.
  if (bytes.size() < at + buildLength + 12) {
    *why = "replay file truncated";
    return std::nullopt;
  }
  run.build.assign(reinterpret_cast<const char*>(bytes.data() + at), buildLength);
  at += buildLength;
  std::uint64_t claim = 0;
  for (int i = 0; i < 8; ++i) claim |= std::uint64_t(bytes[at + i]) << (8 * i);
  run.claimedScore = std::int64_t(claim);
  at += 8;
  for (int i = 0; i < 4; ++i) run.workMs |= std::uint32_t(bytes[at + i]) << (8 * i);
  at += 4;
  run.steps.assign(bytes.begin() + long(at), bytes.end());
  return run;
}

}  // namespace

std::vector<std::uint8_t> EncodeTally(const TallyRun& run) {
  std::vector<std::uint8_t> out(kMagic, kMagic + 4);
  // The length takes one byte, so a build name must be at most 255 bytes long.
  out.push_back(std::uint8_t(run.build.size()));
  out.insert(out.end(), run.build.begin(), run.build.end());
  for (int i = 0; i < 8; ++i) out.push_back(std::uint8_t(std::uint64_t(run.claimedScore) >> (8 * i)));
  for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(run.workMs >> (8 * i)));
  out.insert(out.end(), run.steps.begin(), run.steps.end());
  return out;
}

TallyRun HonestTally(std::string build, std::int64_t score, std::uint32_t seed) {
  TallyRun run;
  run.build = std::move(build);
  run.claimedScore = score;
  // Zero steps between the scoring ones, so one edited byte changes the tally.
  std::uint32_t x = seed * 2654435761u + 1;
  for (std::int64_t i = 0; i < score; ++i) {
    x = x * 1664525u + 1013904223u;
    // The remainder is 0 to 254, so adding 1 keeps a scoring step from ever being zero. A score of
    // 3 gives six step bytes, three of them counted.
    run.steps.push_back(std::uint8_t(1 + (x >> 24) % 255));
    run.steps.push_back(0);
  }
  return run;
}

VerifyResult TallyVerifier::Inspect(std::span<const std::uint8_t> replay) {
  std::string why;
  std::optional<TallyRun> run = Decode(replay, &why);
  if (!run) return {VerifyOutcome::BadFile, 0, why};
  if (run->build != build_)
    return {VerifyOutcome::ForeignVersion, 0,
            "replay recorded by build " + run->build + ", this board verifies build " + build_};
  if (run->claimedScore < 0) return {VerifyOutcome::BadFile, 0, "negative score"};
  return {VerifyOutcome::Reproduced, 0, {}};
}

VerifyResult TallyVerifier::Verify(std::span<const std::uint8_t> replay) {
  VerifyResult head = Inspect(replay);
  if (head.outcome != VerifyOutcome::Reproduced) return head;
  std::string why;
  // Inspect has just decoded the same bytes, so the optional can't be empty here.
  TallyRun run = *Decode(replay, &why);
  if (run.workMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(run.workMs));
  std::int64_t tally = 0;
  // Any non-zero byte adds one, whatever its value: steps 7, 0, 9 make a tally of 2.
  for (std::uint8_t step : run.steps) tally += step != 0;
  if (tally != run.claimedScore)
    return {VerifyOutcome::NotReproduced, 0,
            "claimed " + std::to_string(run.claimedScore) + ", replay scores " + std::to_string(tally)};
  return {VerifyOutcome::Reproduced, tally, {}};
}

}  // namespace board
