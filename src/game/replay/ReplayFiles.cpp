#include "game/replay/ReplayFiles.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"
#include "replay/ReplayFormat.h"

namespace fs = std::filesystem;

namespace replay {
namespace {

// A name that sorts in the order the runs ended, whatever the clock does.
fs::path NextRunPath(const fs::path& folder) {
  uint64_t next = 1;
  for (const fs::path& p : KeptRuns(folder.parent_path())) {
    std::string stem = p.stem().string();  // run-000000000042
    next = std::max<uint64_t>(next, std::strtoull(stem.c_str() + 4, nullptr, 10) + 1);
  }
  char name[40];
  std::snprintf(name, sizeof name, "run-%012llu.bwr", static_cast<unsigned long long>(next));
  return folder / name;
}

}  // namespace

bool WriteFileDurably(const fs::path& path, std::span<const uint8_t> bytes) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::string why;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (eng::SafeFile::Replace(path, text, why)) return true;
  eng::Log::Warning("Replay: cannot write '" + path.string() + "': " + why);
  return false;
}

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
  return std::move(decoded.replay);
}

fs::path BestReplayPath(const fs::path& dataDir) { return dataDir / kReplaysFolder / kBestFileName; }

std::vector<fs::path> KeptRuns(const fs::path& dataDir) {
  std::vector<fs::path> runs;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dataDir / kReplaysFolder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() == 20 && name.rfind("run-", 0) == 0 && entry.path().extension() == ".bwr") runs.push_back(entry.path());
  }
  std::sort(runs.begin(), runs.end());
  return runs;
}

void KeepRun(const fs::path& dataDir, const Replay& run) {
  const std::vector<uint8_t> bytes = EncodeReplay(run);
  const fs::path folder = dataDir / kReplaysFolder;
  WriteFileDurably(NextRunPath(folder), bytes);
  std::vector<fs::path> runs = KeptRuns(dataDir);
  std::error_code ec;
  for (size_t i = 0; i + kKeptRuns < runs.size(); ++i) fs::remove(runs[i], ec);

  std::string error;
  bool better = true;
  if (auto old = ReadReplayBytes(BestReplayPath(dataDir), error)) {
    DecodeResult best = DecodeReplay(*old);
    better = !best.replay || run.score > best.replay->score;
  }
  if (better) WriteFileDurably(BestReplayPath(dataDir), bytes);
}

}  // namespace replay
