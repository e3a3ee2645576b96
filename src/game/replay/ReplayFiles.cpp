#include "game/replay/ReplayFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"
#include "game/replay/ReplayFormat.h"

namespace fs = std::filesystem;

namespace replay {
namespace {

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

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
  fs::path temp = path;
  temp += ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    eng::Log::Warning("Replay: cannot write '" + temp.string() + "': " + std::strerror(errno));
    return false;
  }
  bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int error = written ? 0 : errno;
  if (::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written) fs::rename(temp, path, ec);
  if (!written || ec) {
    eng::Log::Warning("Replay: cannot write '" + path.string() + "': " + (ec ? ec.message() : std::strerror(error)));
    fs::remove(temp, ec);
    return false;
  }
  // The rename itself lasts only once the folder is flushed.
  if (const int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

std::optional<std::vector<uint8_t>> ReadReplayBytes(const fs::path& path, std::string& error) {
  std::error_code ec;
  const uintmax_t size = fs::file_size(path, ec);
  if (ec) {
    error = "cannot read '" + path.string() + "': " + ec.message();
    return std::nullopt;
  }
  if (size > kMaxReplayBytes) {
    error = "'" + path.string() + "' is too large for a replay (" + std::to_string(size) + " bytes)";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) {
    error = "cannot read '" + path.string() + "'";
    return std::nullopt;
  }
  return bytes;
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
