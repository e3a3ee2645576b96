/*
 * Fills a folder with replays by running the game's bot in parallel child processes, and reads
 * such a folder back into memory. Files with the .bwr extension already there count towards the
 * total, so a full folder costs one directory scan. Worker threads draw session numbers from a
 * shared counter, and each session works in its own temporary folder until its runs are moved up
 * into the cache.
 */
#include "BotReplays.h"

#include "replay/SimulationId.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "game/replay/ReplayFiles.h"

namespace bench {

std::string ReplayCache(const std::string& base) { return base + "-" + replay::kSimulationId; }
namespace fs = std::filesystem;

bool MakeBotReplays(const fs::path& dir, int count, const std::string& brinewickExe) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  int have = 0;
  for (const auto& e : fs::directory_iterator(dir, ec)) have += e.path().extension() == ".bwr";
  if (have >= count) return true;
  // Each session keeps its last replay::kKeptRuns runs, so it plays that many with a seed of its own.
  const int perSession = int(replay::kKeptRuns);
  // Rounds up: with 70 replays to make and 20 a session, (70 + 19) / 20 gives 4 sessions, so the
  // folder may end with more than was asked.
  const int sessions = (count - have + perSession - 1) / perSession;
  std::printf("bench: the bot makes %d replays into %s (once)\n", count - have, dir.c_str());
  std::fflush(stdout);
  std::atomic<int> next{0}, failed{0};
  const auto started = std::chrono::steady_clock::now();
  std::vector<std::thread> pool;
  const int threads = int(std::max(2u, std::thread::hardware_concurrency() - 1));
  for (int t = 0; t < threads; ++t)
    pool.emplace_back([&] {
      std::error_code mine;
      // The atomic increment gives each session number to one thread; a thread ends when the
      // numbers run out.
      for (int s; (s = next++) < sessions;) {
        const int seed = 1000 + have + s;  // new seeds on top of what is cached
        const fs::path data = dir / ("tmp-session-" + std::to_string(seed));
        fs::remove_all(data, mine);
        const std::string cmd = "'" + brinewickExe + "' --set time.ntp-servers= --headless --bot --runs " +
                                std::to_string(perSession) + " --seed " + std::to_string(seed) + " --data-dir '" +
                                data.string() + "' >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) ++failed;
        int k = 0;
        // Runs a failed session did keep are moved too, though the result is still false.
        for (const fs::path& run : replay::KeptRuns(data))
          fs::rename(run, dir / ("bot-" + std::to_string(seed) + "-" + std::to_string(k++) + ".bwr"), mine);
        fs::remove_all(data, mine);
      }
    });
  // The workers hold references to this function's locals, so they must end before it returns.
  for (auto& t : pool) t.join();
  std::printf("bench: made in %.1f s (%d sessions failed)\n",
              std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), failed.load());
  return failed == 0;
}

std::vector<std::vector<std::uint8_t>> ReadReplayFiles(const fs::path& dir, size_t count) {
  std::error_code ec;
  std::vector<fs::path> paths;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file()) paths.push_back(e.path());
  // Directory order is unspecified. Names compare as text, so bot-1000-10 comes before bot-1000-2.
  std::sort(paths.begin(), paths.end());
  if (paths.size() > count) paths.resize(count);
  std::vector<std::vector<std::uint8_t>> out;
  for (const fs::path& p : paths) {
    std::ifstream in(p, std::ios::binary);
    out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return out;
}

}  // namespace bench
