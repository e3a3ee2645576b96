#pragma once
// Real replays of the game: the bot played in the real executable once, best run first,
// and a replay with one field changed and sealed again with a valid checksum.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/replay/ReplayFiles.h"
#include "replay/ReplayFormat.h"
#include "support/RunBrinewick.h"
#include "support/TempFolder.h"

namespace board_test {

inline const std::vector<std::vector<std::uint8_t>>& BotReplays() {
  static std::vector<std::vector<std::uint8_t>> replays;
  if (!replays.empty()) return replays;
  testing_support::TempFolder data("game-verifier");
  auto [rc, out] = testing_support::RunBrinewick("--headless --bot --runs 3 --seed 11 --data-dir " +
                                                 data.path().string(), false);
  EXPECT_EQ(rc, 0) << out;
  for (const auto& path : replay::KeptRuns(data.path())) {
    std::string error;
    if (auto bytes = replay::ReadReplayBytes(path, error)) replays.push_back(*bytes);
  }
  std::sort(replays.begin(), replays.end(), [](const auto& a, const auto& b) {
    return replay::DecodeReplay(a).replay->score > replay::DecodeReplay(b).replay->score;
  });
  EXPECT_FALSE(replays.empty()) << "the bot wrote no replays";
  return replays;
}

template <class Edit>
std::vector<std::uint8_t> Resealed(const std::vector<std::uint8_t>& bytes, Edit edit) {
  replay::Replay r = *replay::DecodeReplay(bytes).replay;
  edit(r);
  return replay::EncodeReplay(r);
}

}  // namespace board_test
