// Memory soak: runs the game headless with the bot for a number of finished runs and
// prints the process's peak resident memory; with --compare it runs a short session
// first and prints both, so flat memory shows as two peaks within a few percent.
//
//   memory_soak --exe build/release/brinewick --runs 10000 [--compare 100]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The default status of -1 survives when the fork or the wait fails, so a session that never ran
// counts as failed in main. peakKb is in kilobytes, the unit Linux uses for ru_maxrss.
struct Outcome {
  int status = -1;
  long peakKb = 0;
  double seconds = 0;
};

// Forks, turns the child into the game and blocks until it ends. wait4 hands back the usage of
// that one child, so the long session's peak isn't mixed with the short one's, as a getrusage
// total over all children would be.
Outcome Run(const std::string& exe, int runs, const fs::path& data) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) std::_Exit(127);
    const std::string runsArg = std::to_string(runs);
    ::execl(exe.c_str(), exe.c_str(), "--headless", "--bot", "--runs", runsArg.c_str(), "--set",
            "time.ntp-servers=", "--data-dir", data.c_str(), static_cast<char*>(nullptr));
    // Reached only when execl fails. _Exit ends the child here, so it can't go on as a second copy
    // of the soak.
    std::_Exit(127);
  }
  Outcome out;
  rusage usage{};
  int status = 0;
  if (child > 0 && ::wait4(child, &status, 0, &usage) == child) {
    // Follows the shell's convention: a session ended by SIGKILL (9) reports 137, which main
    // counts as a failure like any other non-zero status.
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    out.peakKb = usage.ru_maxrss;
  }
  out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return out;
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
  // The process id keeps soaks running at the same time apart, and each session gets its own
  // subfolder, so the long one doesn't start from the short one's data.
  const fs::path base = fs::temp_directory_path() / ("bw-soak-" + std::to_string(::getpid()));
  int failed = 0;
  long shortPeak = 0;
  if (compare > 0) {
    const Outcome o = Run(exe, compare, base / "short");
    std::printf("soak: %d runs: exit %d, peak RSS %.1f MB, %.1f s\n", compare, o.status, o.peakKb / 1024.0, o.seconds);
    failed += o.status != 0;
    shortPeak = o.peakKb;
  }
  const Outcome o = Run(exe, runs, base / "long");
  std::printf("soak: %d runs: exit %d, peak RSS %.1f MB, %.1f s\n", runs, o.status, o.peakKb / 1024.0, o.seconds);
  failed += o.status != 0;
  // shortPeak is still 0 when no comparison was asked for or its session couldn't be started, so
  // this test also guards the division. Peaks of 200000 and then 206000 KB print +3.0%.
  if (shortPeak > 0)
    std::printf("soak: peak RSS after %d runs is %+.1f%% of that after %d\n", runs,
                100.0 * double(o.peakKb - shortPeak) / double(shortPeak), compare);
  std::error_code ec;
  fs::remove_all(base, ec);
  return failed ? 1 : 0;
}
