#pragma once
// What the board holds a daily run to. Every player of a day starts from the same moment,
// so two honest runs can be the same run: with no taps (or a few) the character dies
// where anyone's would. A run of kOwnRunTaps taps or more is a player's own; below that
// it is nobody's to steal, so it is told apart by who sent it too, and never checked for
// a copy.
#include <cstdint>
#include <string>

namespace board {

inline constexpr std::size_t kOwnRunTaps = 8;
// A later run of the same score and tap count as another player's on the day is a copy
// when this share of its taps lies within kCopyStepSlack steps of theirs, tap for tap:
// an edited copy moves a tap or two by a step or two, a human never repeats a run that
// closely.
inline constexpr int kCopyPercent = 80;
inline constexpr int kCopyStepSlack = 2;
// A day's board takes runs until this long after the day ends (`--daily-grace-ms`).
inline constexpr std::int64_t kDefaultDailyGraceMs = 600000;

}  // namespace board
