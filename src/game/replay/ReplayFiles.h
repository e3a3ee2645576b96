#pragma once
// The replays kept in the data folder's replays/: every finished run as run-<n>.bwr (the
// last kKeptRuns of them) and the best one as best.bwr. Written durably: a temp file,
// fsync, rename, fsync of the folder.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "replay/Replay.h"

namespace replay {

inline constexpr size_t kKeptRuns = 20;
inline constexpr const char* kReplaysFolder = "replays";
inline constexpr const char* kBestFileName = "best.bwr";

// False, with a log line, when it could not be written whole.
bool WriteFileDurably(const std::filesystem::path& path, std::span<const uint8_t> bytes);
// The whole file when it is no larger than a replay may be; empty and `error` otherwise.
std::optional<std::vector<uint8_t>> ReadReplayBytes(const std::filesystem::path& path, std::string& error);

// Read and decoded; empty with the one-line reason when it is not a replay we can play.
std::optional<Replay> LoadReplay(const std::filesystem::path& path, std::string& error);

// Writes this finished run into dataDir/replays/, prunes the oldest runs beyond
// kKeptRuns, and makes it the best of its kind when it beats the one there (or there is
// none): best.bwr for the endless mode, daily-<day>.bwr for a day's run.
void KeepRun(const std::filesystem::path& dataDir, const Replay& run);
std::filesystem::path BestReplayPath(const std::filesystem::path& dataDir);
// The player's best run of a day (daily-YYYY-MM-DD.bwr).
std::filesystem::path DayBestPath(const std::filesystem::path& dataDir, const std::string& day);
// A run of another player from a day whose board has closed, fetched to race against
// (ghost-daily-YYYY-MM-DD.bwr).
std::filesystem::path DayGhostPath(const std::filesystem::path& dataDir, const std::string& day);
// run-*.bwr files, oldest first.
std::vector<std::filesystem::path> KeptRuns(const std::filesystem::path& dataDir);

}  // namespace replay
