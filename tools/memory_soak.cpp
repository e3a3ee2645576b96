// Memory soak: runs the game headless with the bot for a number of finished runs and
// prints the process's peak resident memory; with --compare it runs a short session
// first and prints both, so flat memory shows as two peaks within a few percent.
//
// The long session runs with the log and the analytics capped small, so both rotate
// all along, and its data folder must stay within the caps. Then a tenth as many runs
// go on an odd folder: FIFOs at the log and the analytics, the lock a directory, replays/
// and board-queue/ linked elsewhere; it must end as cleanly and write nothing through.
//
//   memory_soak --exe build/release/brinewick --runs 10000 [--compare 100]
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kCapBytes = 16384;

// The default status of -1 survives when the fork or the wait fails, so a session that never ran
// counts as failed in main. peakKb is in kilobytes, the unit Linux uses for ru_maxrss.
struct Outcome {
  int status = -1;
  long peakKb = 0;
  double seconds = 0;
};

Outcome Run(const std::string& exe, int runs, const fs::path& data, const std::vector<std::string>& extra = {}) {
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::string> args = {exe, "--headless", "--bot", "--runs", std::to_string(runs), "--set",
                                   "time.ntp-servers=", "--data-dir", data.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  std::fflush(nullptr);  // or the child's freopen would print our lines again
  const pid_t child = ::fork();
  if (child == 0) {
    if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) std::_Exit(127);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(exe.c_str(), argv.data());
    std::_Exit(127);
  }
  Outcome out;
  rusage usage{};
  int status = 0;
  if (child > 0 && ::wait4(child, &status, 0, &usage) == child) {
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    out.peakKb = usage.ru_maxrss;
  }
  out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return out;
}

// The log and the analytics with their older files: how many are over the cap by more
// than a line, and how many older files there are beyond the two kept.
int OverCap(const fs::path& data) {
  int over = 0;
  for (const char* name : {"brinewick.log", "analytics.jsonl"}) {
    for (const char* tail : {"", ".1", ".2"}) {
      std::error_code ec;
      const auto size = fs::file_size(data / (std::string(name) + tail), ec);
      if (!ec && size > kCapBytes + 1024) ++over;
    }
    over += fs::exists(data / (std::string(name) + ".3"));
  }
  return over;
}

std::uintmax_t FolderBytes(const fs::path& dir) {
  std::uintmax_t total = 0;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(dir, ec))
    if (e.is_regular_file(ec)) total += e.file_size(ec);
  return total;
}

// The odd folder; false when it cannot be made.
bool MakeOddFolder(const fs::path& data, const fs::path& elsewhere) {
  std::error_code ec;
  fs::create_directories(data / "brinewick.lock", ec);
  fs::create_directories(elsewhere, ec);
  fs::create_directory_symlink(elsewhere, data / "replays", ec);
  fs::create_directory_symlink(elsewhere, data / "board-queue", ec);
  return ::mkfifo((data / "brinewick.log").c_str(), 0600) == 0 && ::mkfifo((data / "analytics.jsonl").c_str(), 0600) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string exe;
  int runs = 1000, compare = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--exe" && i + 1 < argc) exe = argv[++i];
    else if (a == "--runs" && i + 1 < argc) runs = std::atoi(argv[++i]);
    else if (a == "--compare" && i + 1 < argc) compare = std::atoi(argv[++i]);
    else {
      std::fprintf(stderr, "usage: memory_soak --exe PATH [--runs N] [--compare M]\n");
      return 2;
    }
  }
  if (exe.empty() || runs < 1) {
    std::fprintf(stderr, "memory_soak: --exe is needed and --runs must be at least 1\n");
    return 2;
  }
  const fs::path base = fs::temp_directory_path() / ("bw-soak-" + std::to_string(::getpid()));
  const std::vector<std::string> caps = {"--set", "log.max-bytes=" + std::to_string(kCapBytes), "--set",
                                         "analytics.max-bytes=" + std::to_string(kCapBytes)};
  int failed = 0;
  long shortPeak = 0;
  if (compare > 0) {
    const Outcome o = Run(exe, compare, base / "short", caps);
    std::printf("soak: %d runs: exit %d, peak RSS %.1f MB, %.1f s\n", compare, o.status, o.peakKb / 1024.0, o.seconds);
    failed += o.status != 0;
    shortPeak = o.peakKb;
  }
  const Outcome o = Run(exe, runs, base / "long", caps);
  const int over = OverCap(base / "long");
  std::printf("soak: %d runs: exit %d, peak RSS %.1f MB, %.1f s; data folder %.1f KB, log files over the cap %d\n",
              runs, o.status, o.peakKb / 1024.0, o.seconds, FolderBytes(base / "long") / 1024.0, over);
  failed += o.status != 0 || over != 0;
  if (shortPeak > 0)
    std::printf("soak: peak RSS after %d runs is %+.1f%% of that after %d\n", runs,
                100.0 * double(o.peakKb - shortPeak) / double(shortPeak), compare);

  const int oddRuns = std::max(1, runs / 10);
  const fs::path odd = base / "odd", elsewhere = base / "elsewhere";
  if (!MakeOddFolder(odd, elsewhere)) {
    std::printf("soak: cannot make the odd folder\n");
    ++failed;
  } else {
    const Outcome r = Run(exe, oddRuns, odd, {"--set", "board.url=http://127.0.0.1:9", "--set", "board.timeout-ms=50"});
    const bool untouched = fs::is_empty(elsewhere);
    std::printf("soak: %d runs on the odd folder: exit %d, peak RSS %.1f MB, %.1f s, linked folder %s\n", oddRuns,
                r.status, r.peakKb / 1024.0, r.seconds, untouched ? "untouched" : "WRITTEN");
    failed += r.status != 0 || !untouched;
  }
  std::error_code ec;
  fs::remove_all(base, ec);
  return failed ? 1 : 0;
}
