// Crash campaign: kills real headless bot sessions of the game at random moments, all on
// one data folder, and after each kill checks what a player would find at the next launch:
// the store opens (no file moved aside as damaged, no generation lost), and the coin total
// is at least the last total the killed session's trace showed as saved.
//
//   crash_campaign --exe build/release/brinewick [--kills N] [--seed S] [--keep]
//
// Prints the counts and exits 1 when any check failed.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "services/EncryptedPrefsStore.h"

namespace {

namespace fs = std::filesystem;

struct Counts {
  int kills = 0, opened = 0, damaged = 0, fellBelow = 0, savedCoinLines = 0, exitedBeforeKill = 0;
  int highestTotal = 0;
};

// The total of the last complete "coins total=T" line; -1 when there is none.
int LastSavedTotal(const fs::path& trace) {
  std::ifstream in(trace);
  std::string line;
  int total = -1;
  while (std::getline(in, line)) {
    if (in.eof()) break;  // a line cut by the kill
    const auto at = line.find(" coins total=");
    if (at != std::string::npos) total = std::atoi(line.c_str() + at + 13);
  }
  return total;
}

int DamagedFiles(const fs::path& dir) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".damaged-") != std::string::npos) ++n;
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  std::string exe;
  int kills = 200;
  unsigned seed = std::random_device{}();
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--exe" && i + 1 < argc) exe = argv[++i];
    else if (a == "--kills" && i + 1 < argc) kills = std::atoi(argv[++i]);
    else if (a == "--seed" && i + 1 < argc) seed = unsigned(std::strtoul(argv[++i], nullptr, 10));
    else if (a == "--keep") keep = true;
    else {
      std::fprintf(stderr, "usage: crash_campaign --exe PATH [--kills N] [--seed S] [--keep]\n");
      return 2;
    }
  }
  if (exe.empty() || kills < 1) {
    std::fprintf(stderr, "crash_campaign: --exe is needed and --kills must be at least 1\n");
    return 2;
  }
  const fs::path base = fs::temp_directory_path() / ("bw-crash-" + std::to_string(::getpid()));
  const fs::path data = base / "data", trace = base / "trace.txt";
  fs::create_directories(data);
  eng::Log::SetStderr(false);
  std::mt19937 random(seed);
  // Sessions run far faster than real time: these windows fall at boot, in runs, in saves.
  std::uniform_int_distribution<int> killAfterMs(5, 900);
  Counts counts;
  int lastSaved = 0;
  for (int k = 0; k < kills; ++k) {
    const pid_t child = ::fork();
    if (child < 0) return 2;
    if (child == 0) {
      if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) std::_Exit(127);
      const std::string seedArg = std::to_string(k + 1);
      ::execl(exe.c_str(), exe.c_str(), "--headless", "--bot", "--seconds", "3600", "--seed", seedArg.c_str(),
              "--set", "time.ntp-servers=", "--trace", trace.c_str(), "--data-dir", data.c_str(),
              static_cast<char*>(nullptr));
      std::_Exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
    if (::waitpid(child, nullptr, WNOHANG) == child) {
      ++counts.exitedBeforeKill;
    } else {
      ::kill(child, SIGKILL);
      ::waitpid(child, nullptr, 0);
      ++counts.kills;
    }
    if (int saved = LastSavedTotal(trace); saved >= 0) {
      lastSaved = saved;
      ++counts.savedCoinLines;
    }

    eng::LogCapture log;
    svc::EncryptedPrefsStore store(data);
    const int total = store.GetInt("TotalScore", 0);
    bool damaged = DamagedFiles(data) > 0;
    for (const eng::LogLine& line : log.Lines())
      if (line.text.find("is unreadable") != std::string::npos) damaged = true;
    if (damaged) {
      ++counts.damaged;
      std::printf("kill %d: a store was damaged\n", k + 1);
    } else {
      ++counts.opened;
    }
    if (total < lastSaved) {
      ++counts.fellBelow;
      std::printf("kill %d: coin total %d is below the %d the trace showed as saved\n", k + 1, total, lastSaved);
    }
    counts.highestTotal = std::max(counts.highestTotal, total);
  }
  std::printf(
      "crashtest: %d kills (%d sessions ended first), store opened %d, damaged %d, coin total below the saved "
      "one %d, sessions with a saved coin line %d, highest total %d, seed %u\n",
      counts.kills, counts.exitedBeforeKill, counts.opened, counts.damaged, counts.fellBelow,
      counts.savedCoinLines, counts.highestTotal, seed);
  if (!keep) fs::remove_all(base);
  return counts.damaged == 0 && counts.fellBelow == 0 ? 0 : 1;
}
