/*
 * Stores finished runs as files under the data folder and finds and loads them again. KeepRun does
 * all its work through one opened folder handle: it writes the new run, prunes old ones, then
 * compares scores with the current best and may replace it. The path helpers only build names and
 * touch no disk, while loading goes by full path through a size-capped read and then the decoder.
 * Run files carry a growing number, and pruning and listing both depend on those names sorting by
 * age.
 */
#include "game/replay/ReplayFiles.h"

#include <algorithm>

#include "engine/core/FailureLog.h"
#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"
#include "engine/core/SafeFolder.h"
#include "replay/ReplayFormat.h"

namespace fs = std::filesystem;

namespace replay {
namespace {

// Twenty characters are "run-" (4), twelve for the number and ".bwr" (4). Best, daily and ghost
// files lack the prefix, so pruning never touches them.
bool IsRunName(const std::string& name) {
  return name.size() == 20 && name.rfind("run-", 0) == 0 && name.ends_with(".bwr");
}

// A name that sorts in the order the runs ended, whatever the clock does.
std::string NextRunName(const std::vector<std::string>& names) {
  // Starting from 1 makes an empty folder yield run-000000000001.bwr; with 41 and 42 present the
  // result is 43.
  uint64_t next = 1;
  for (const std::string& name : names)  // run-000000000042.bwr
    if (IsRunName(name)) next = std::max<uint64_t>(next, std::strtoull(name.c_str() + 4, nullptr, 10) + 1);
  char text[40];
  // Zero padding to twelve digits makes text order equal number order.
  std::snprintf(text, sizeof text, "run-%012llu.bwr", static_cast<unsigned long long>(next));
  return text;
}

}  // namespace

bool WriteFileDurably(const fs::path& path, std::span<const uint8_t> bytes) {
  // The folder error is dropped here; if the folder is still unusable, Replace fails and its
  // reason is logged.
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::string why;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (eng::SafeFile::Replace(path, text, why)) return true;
  eng::Log::Warning("Replay: cannot write '" + path.string() + "': " + why);
  return false;
}

// `error` is written only on failure, so a caller must look at the result first.
std::optional<std::vector<uint8_t>> ReadReplayBytes(const fs::path& path, std::string& error) {
  std::string text, why;
  switch (eng::SafeFile::ReadCapped(path, kMaxReplayBytes, text, why)) {
    case eng::SafeFile::Read::Ok: return std::vector<uint8_t>(text.begin(), text.end());
    case eng::SafeFile::Read::Missing: error = "cannot read '" + path.string() + "': no such file"; break;
    case eng::SafeFile::Read::Refused: error = "'" + path.string() + "': " + why; break;
  }
  return std::nullopt;
}

std::optional<Replay> LoadReplay(const fs::path& path, std::string& error) {
  std::optional<std::vector<uint8_t>> bytes = ReadReplayBytes(path, error);
  if (!bytes) return std::nullopt;
  DecodeResult decoded = DecodeReplay(*bytes);
  if (!decoded.replay) error = "'" + path.string() + "': " + decoded.error;
  // A member of a local is not moved implicitly on return, hence the explicit move; it is empty
  // when decoding failed.
  return std::move(decoded.replay);
}

fs::path BestReplayPath(const fs::path& dataDir) { return dataDir / kReplaysFolder / kBestFileName; }

fs::path DayBestPath(const fs::path& dataDir, const std::string& day) {
  return dataDir / kReplaysFolder / ("daily-" + day + ".bwr");
}

fs::path DayGhostPath(const fs::path& dataDir, const std::string& day) {
  return dataDir / kReplaysFolder / ("ghost-daily-" + day + ".bwr");
}

// A folder that cannot be opened gives an empty list, since the iterator reports through `ec`
// instead of throwing. Directory order is unspecified, so the sort is what puts the oldest first.
std::vector<fs::path> KeptRuns(const fs::path& dataDir) {
  std::vector<fs::path> runs;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dataDir / kReplaysFolder, ec))
    if (IsRunName(entry.path().filename().string())) runs.push_back(entry.path());
  std::sort(runs.begin(), runs.end());
  return runs;
}

void KeepRun(const fs::path& dataDir, const Replay& run) {
  // replays/ is opened without following a link, and every file in it goes through that
  // descriptor; a full disk fails every run, said once and counted.
  const std::string failed = "Replay: cannot keep runs in '" + (dataDir / kReplaysFolder).string() + "'";
  std::string why;
  eng::SafeFolder folder;
  if (!folder.Open(dataDir, kReplaysFolder, why)) return eng::FailureLog::Failed(eng::LogLevel::Warning, failed, why);
  const std::vector<uint8_t> bytes = EncodeReplay(run);
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // Listed before the new file is written, so the pruning below has to count that one separately.
  std::vector<std::string> names = folder.Names();
  if (!folder.Replace(NextRunName(names), text, why)) return eng::FailureLog::Failed(eng::LogLevel::Warning, failed, why);

  std::erase_if(names, [](const std::string& name) { return !IsRunName(name); });
  // The +1 is the run just written: 20 old names give 0 + 20 < 21, so one is removed, while 19
  // give none. Adding on the left avoids a size_t underflow when there are few names.
  for (size_t i = 0; i + kKeptRuns < names.size() + 1; ++i) folder.Remove(names[i]);

  // A day's runs share one start: its best is the day's, never the endless mode's.
  const std::string bestName = run.day.empty() ? std::string(kBestFileName) : DayBestPath({}, run.day).filename().string();
  std::string old;
  bool better = true;
  if (folder.ReadCapped(bestName, kMaxReplayBytes, old, why) == eng::SafeFile::Read::Ok) {
    DecodeResult best = DecodeReplay(std::vector<uint8_t>(old.begin(), old.end()));
    // A missing, unreadable or undecodable best is replaced; an equal score leaves the older run
    // in place.
    better = !best.replay || run.score > best.replay->score;
  }
  if (better && !folder.Replace(bestName, text, why)) return eng::FailureLog::Failed(eng::LogLevel::Warning, failed, why);
  eng::FailureLog::Cleared(failed, "Replay: keeping runs in '" + folder.path().string() + "'");
}

}  // namespace replay
