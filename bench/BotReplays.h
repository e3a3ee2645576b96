#pragma once
// Real replays for the board's benches: played by the bot in headless sessions of the
// game, in parallel, once, into a cache folder that later runs reuse.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// The cache folder for this build's simulation: replays of another one would all be refused.
std::string ReplayCache(const std::string& base);
// Bot sessions until `dir` holds `count` replays. False when a session failed.
bool MakeBotReplays(const std::filesystem::path& dir, int count, const std::string& brinewickExe);
// The bytes of the folder's first `count` files, by name.
std::vector<std::vector<std::uint8_t>> ReadReplayFiles(const std::filesystem::path& dir, size_t count);

}  // namespace bench
