/*
 * Answers questions about a submitted replay from its decoded fields alone, without playing it.
 * The methods that take bytes decode them afresh and keep nothing between calls; the one piece of
 * state is the list of accepted simulation ids, set at construction. The two problem methods
 * return a reason as text, and an empty string means no objection.
 */
#include "GameReplayCheck.h"

#include <algorithm>

#include "DailyRules.h"
#include "replay/Daily.h"
#include "replay/ReplayBounds.h"
#include "replay/ReplayFormat.h"
#include "replay/SimulationId.h"

namespace board {

GameReplayCheck::GameReplayCheck() : simulations_{replay::kSimulationId} {}

std::string GameReplayCheck::BuildVersion() const {
  std::string ids;
  for (const std::string& id : simulations_) ids += (ids.empty() ? "" : ",") + id;
  return "simulation " + ids;
}

// The order of checks decides the reason given: a replay from an unlisted simulation is reported
// as foreign before its score or bounds are looked at. Reproduced here means that these checks
// passed, and the returned score stays 0 whatever the replay claims.
VerifyResult GameReplayCheck::Inspect(std::span<const std::uint8_t> bytes) {
  replay::DecodeResult decoded = replay::DecodeReplay(bytes);
  if (!decoded.replay) return {VerifyOutcome::BadFile, 0, decoded.error};
  const replay::Replay& r = *decoded.replay;
  if (std::find(simulations_.begin(), simulations_.end(), r.simulation) == simulations_.end())
    return {VerifyOutcome::ForeignVersion, 0,
            "replay recorded by simulation " + r.simulation + ", this board verifies " + BuildVersion()};
  if (r.score < 0) return {VerifyOutcome::BadFile, 0, "negative score"};
  if (std::string why = replay::ImpossibleReplay(r); !why.empty()) return {VerifyOutcome::Impossible, 0, why};
  return {VerifyOutcome::Reproduced, 0, {}};
}

std::string GameReplayCheck::Fingerprint(std::span<const std::uint8_t> bytes, const std::string& player) {
  replay::DecodeResult decoded = replay::DecodeReplay(bytes);
  if (!decoded.replay) return RunInspector::Fingerprint(bytes, {});
  // Without a day, or from kOwnRunTaps taps up, the sender is left out, so the same run sent by
  // two players counts as one.
  const bool anyones = !decoded.replay->day.empty() && decoded.replay->taps.size() < kOwnRunTaps;
  // Must come before the encoding below, or the named player would end up in the fingerprinted
  // bytes.
  decoded.replay->player.clear();
  return RunInspector::Fingerprint(replay::EncodeReplay(*decoded.replay), anyones ? player : std::string());
}

std::string GameReplayCheck::DayProblem(std::span<const std::uint8_t> bytes, const std::string& day,
                                        std::uint64_t seed) {
  replay::DecodeResult decoded = replay::DecodeReplay(bytes);
  if (!decoded.replay) return "not the day's start: " + decoded.error;
  // With no day asked for, a replay passes if it names no day itself.
  if (day.empty()) return decoded.replay->day.empty() ? std::string() : "a daily run counts on its day's board only";
  const std::string why = replay::DailyStartProblem(*decoded.replay, day, seed);
  return why.empty() ? why : "not the day's start: " + why;
}

RunFacts GameReplayCheck::Facts(std::span<const std::uint8_t> bytes) {
  replay::DecodeResult decoded = replay::DecodeReplay(bytes);
  if (!decoded.replay) return {};
  return {decoded.replay->game.charIndex, decoded.replay->taps};
}

// Undecodable bytes raise no objection here; Inspect reports those. A run with neither day nor
// player can be claimed by whoever sends it.
std::string GameReplayCheck::ClaimProblem(std::span<const std::uint8_t> bytes, const std::string& player) {
  replay::DecodeResult decoded = replay::DecodeReplay(bytes);
  if (decoded.replay && !decoded.replay->player.empty() && decoded.replay->player != player)
    return "the replay was played by another player";
  // Every daily run starts alike: one naming nobody could be anybody's.
  if (decoded.replay && !decoded.replay->day.empty() && decoded.replay->player.empty())
    return "a daily run must name who played it";
  return {};
}

}  // namespace board
