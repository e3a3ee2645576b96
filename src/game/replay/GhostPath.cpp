/*
 * Looks up a ghost's point by step, clamped to the ends of its path, and picks the replay file
 * that supplies a ghost.
 */
#include "game/replay/GhostPath.h"

#include <system_error>

#include "game/replay/ReplayFiles.h"

namespace replay {

const GhostPoint& GhostPath::At(int64_t step) const {
  // Static because a reference to it is returned and must outlive the call.
  static const GhostPoint kNowhere;
  if (steps.empty()) return kNowhere;
  if (step <= 0) return steps.front();
  if (uint64_t(step) >= steps.size()) return steps.back();
  return steps[size_t(step)];
}

std::optional<std::filesystem::path> GhostFileFor(const std::filesystem::path& dataDir, const std::string& day) {
  std::error_code ec;
  if (day.empty()) {
    std::filesystem::path best = BestReplayPath(dataDir);
    if (std::filesystem::exists(best, ec)) return best;
    return std::nullopt;
  }
  // Order is preference: the day's ghost file wins over the day's best. A failed check counts as
  // absent, since ec keeps exists from throwing.
  for (const std::filesystem::path& file : {DayGhostPath(dataDir, day), DayBestPath(dataDir, day)})
    if (std::filesystem::exists(file, ec)) return file;
  return std::nullopt;
}

}  // namespace replay
