// Crash campaign: kills real headless bot sessions of the game at random moments, all on
// one data folder, and after each kill checks what a player would find at the next launch:
// the store opens (no file moved aside as damaged, no generation lost), and the coin total
// is at least the last total the killed session's trace showed as saved.
//
// Around that, what a hostile desktop adds: the log and the analytics are capped small,
// so kills land in their rotations too (neither may pass its cap by more than a line, nor
// keep more than two older files); every third kill a second copy starts together with
// the first, and at most one of them may get past the lock (only a copy past it opens
// its trace); every fourth, the lock's file is a directory for a while; and a
// verification is killed after each kill, whose scratch folder must be gone once the
// next verification has started.
//
//   crash_campaign --exe build/release/brinewick [--kills N] [--seed S] [--keep]
//
// Prints the counts and exits 1 when any check failed.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "services/EncryptedPrefsStore.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCapBytes = 8192;

struct Counts {
  int kills = 0, opened = 0, damaged = 0, fellBelow = 0, savedCoinLines = 0, exitedBeforeKill = 0;
  int highestTotal = 0;
  int pairs = 0, twoWriters = 0, lockFolders = 0, overCap = 0;
  int verifyKills = 0, scratchLeft = 0, scratchAfterStart = 0;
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

// The log and the analytics with their older files over the cap by more than a line, and
// older files beyond the two kept.
int OverCap(const fs::path& dir) {
  int over = 0;
  for (const char* name : {"brinewick.log", "analytics.jsonl"}) {
    for (const char* tail : {"", ".1", ".2"}) {
      std::error_code ec;
      const auto size = fs::file_size(dir / (std::string(name) + tail), ec);
      if (!ec && size > kCapBytes + 1024) ++over;
    }
    over += fs::exists(dir / (std::string(name) + ".3"));
  }
  return over;
}

int Entries(const fs::path& dir) {
  std::error_code ec;
  int n = 0;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) ++n;
  return n;
}

pid_t Start(const std::vector<std::string>& args, const fs::path& tmp) {
  std::fflush(nullptr);  // or the child's freopen would print our lines again
  const pid_t child = ::fork();
  if (child != 0) return child;
  if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) std::_Exit(127);
  ::setenv("TMPDIR", tmp.c_str(), 1);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execv(argv[0], argv.data());
  std::_Exit(127);
}

// True when it was still running (and is killed now).
bool Kill(pid_t child) {
  if (::waitpid(child, nullptr, WNOHANG) == child) return false;
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  return true;
}

// Ten hours of play, far more than the kill window lets it: every session is killed.
std::vector<std::string> Session(const std::string& exe, int seed, const fs::path& trace, const fs::path& data) {
  return {exe, "--headless", "--bot", "--seconds", "36000", "--seed", std::to_string(seed),
          "--set", "time.ntp-servers=", "--set", "log.max-bytes=" + std::to_string(kCapBytes),
          "--set", "analytics.max-bytes=" + std::to_string(kCapBytes), "--trace", trace.string(),
          "--data-dir", data.string()};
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
  const fs::path data = base / "data", tmp = base / "tmp";
  const fs::path traces[2] = {base / "trace.txt", base / "trace-second.txt"};
  const fs::path scratch = tmp / ("brinewick-scratch-" + std::to_string(::geteuid()));
  fs::create_directories(data);
  fs::create_directories(tmp);
  eng::Log::SetStderr(false);
  std::mt19937 random(seed);
  // Sessions run far faster than real time: these windows fall at boot, in runs, in saves.
  std::uniform_int_distribution<int> killAfterMs(5, 900);
  std::uniform_int_distribution<int> verifyKillMs(1, 120);
  Counts counts;
  int lastSaved = 0;
  for (int k = 0; k < kills; ++k) {
    const fs::path lock = data / "brinewick.lock";
    std::error_code ec;
    if (k % 4 == 1) {
      fs::remove(lock, ec);
      fs::create_directory(lock, ec);
      ++counts.lockFolders;
    } else if (k % 4 == 2) {
      fs::remove(lock, ec);  // an empty directory, or the file
    }
    const bool pair = k % 3 == 2;
    for (const fs::path& t : traces) fs::remove(t, ec);
    pid_t children[2] = {Start(Session(exe, k + 1, traces[0], data), tmp), -1};
    if (pair) children[1] = Start(Session(exe, k + 1001, traces[1], data), tmp);
    if (children[0] < 0 || (pair && children[1] < 0)) return 2;
    // A pair needs the time to get past the lock before it is judged.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::max(pair ? 100 : 0, killAfterMs(random))));
    // Of a pair, the copy turned away has long exited: one kill either way.
    bool killed = Kill(children[0]);
    if (pair && Kill(children[1])) killed = true;
    if (killed) ++counts.kills;
    else ++counts.exitedBeforeKill;
    if (pair) {
      ++counts.pairs;
      if (fs::exists(traces[0]) && fs::exists(traces[1])) {
        ++counts.twoWriters;
        std::printf("kill %d: both copies got past the lock\n", k + 1);
      }
    }
    // Only the copy past the lock has a trace.
    for (const fs::path& t : traces) {
      if (int saved = LastSavedTotal(t); saved >= 0) {
        lastSaved = saved;
        ++counts.savedCoinLines;
      }
    }
    if (int over = OverCap(data); over > 0) {
      counts.overCap += over;
      std::printf("kill %d: %d log files over the cap or beyond the two kept\n", k + 1, over);
    }

    // A verification killed midway, then the scratch the one before left must be gone
    // once this one has started (its own may stay, the next start clears it).
    const fs::path best = data / "replays" / "best.bwr";
    if (fs::exists(best)) {
      const int before = Entries(scratch);
      const pid_t verify = Start({exe, "--verify", best.string()}, tmp);
      std::this_thread::sleep_for(std::chrono::milliseconds(verifyKillMs(random)));
      if (Kill(verify)) ++counts.verifyKills;
      const int after = Entries(scratch);
      counts.scratchLeft += after;
      if (before > 0 && after > 1) {
        ++counts.scratchAfterStart;
        std::printf("kill %d: %d scratch folders after a verification started\n", k + 1, after);
      }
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
  // One verification to its end clears the last killed one's scratch, and leaves none.
  if (fs::exists(data / "replays" / "best.bwr")) {
    const pid_t verify = Start({exe, "--verify", (data / "replays" / "best.bwr").string()}, tmp);
    ::waitpid(verify, nullptr, 0);
    if (Entries(scratch) > 0) {
      ++counts.scratchAfterStart;
      std::printf("a finished verification left %d scratch folders\n", Entries(scratch));
    }
  }
  std::printf(
      "crashtest: %d kills (%d sessions ended first), store opened %d, damaged %d, coin total below the saved "
      "one %d, sessions with a saved coin line %d, highest total %d, seed %u\n",
      counts.kills, counts.exitedBeforeKill, counts.opened, counts.damaged, counts.fellBelow,
      counts.savedCoinLines, counts.highestTotal, seed);
  std::printf(
      "crashtest: %d pairs started together, both past the lock %d; %d launches with the lock a directory; log "
      "files over the cap %d; %d verifications killed, scratch folders seen after their kills %d, left after a "
      "later start %d\n",
      counts.pairs, counts.twoWriters, counts.lockFolders, counts.overCap, counts.verifyKills, counts.scratchLeft,
      counts.scratchAfterStart);
  if (!keep) fs::remove_all(base);
  return counts.damaged == 0 && counts.fellBelow == 0 && counts.twoWriters == 0 && counts.overCap == 0 &&
                 counts.scratchAfterStart == 0
             ? 0
             : 1;
}
