/*
 * Launches a program, waits for it to end and turns the text it left in a pipe, with the kernel's
 * usage record, into a ChildFigures. Run drives it all: Prepare builds argv and environment before
 * the fork, ExecChild runs only in the child, and Field picks numbers out of the text afterwards.
 * Each failure returns early with error set and ok still false.
 */
#include "process_child.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace bench {
namespace {

// Told to the child in BW_PROBE_FD and used by ExecChild as the pipe's place, so both must keep
// using this one constant.
constexpr int kProbeFd = 3;

double Mono() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

double Seconds(const timeval& tv) { return double(tv.tv_sec) + double(tv.tv_usec) * 1e-6; }

// Everything the child needs is made before the fork: the bench forks from several
// threads at once, and a child of a threaded process may not allocate.
struct Prepared {
  // argv and envp point into these strings, so the stores must be complete before the pointers are
  // taken and unchanged after. Moving a Prepared keeps the pointers good; a copy's would still
  // point into the source.
  std::vector<std::string> argStore, envStore;
  std::vector<char*> argv, envp;
};

Prepared Prepare(const ChildRun& run, const std::string& probe) {
  Prepared p;
  p.argStore.push_back(run.program);
  p.argStore.insert(p.argStore.end(), run.args.begin(), run.args.end());
  std::vector<std::pair<std::string, std::string>> set = run.env;
  set.push_back({"LD_PRELOAD", probe});
  set.push_back({"BW_PROBE_FD", std::to_string(kProbeFd)});
  set.push_back({"BW_PROBE_STEADY_FROM", std::to_string(run.steadyFrom)});
  // Inherited variables that the set also names are dropped, so an LD_PRELOAD of ours is replaced,
  // not joined.
  for (char** e = environ; *e; ++e) {
    const std::string kv = *e;
    const std::string key = kv.substr(0, kv.find('='));
    bool replaced = false;
    for (const auto& [k, v] : set) replaced |= k == key;
    if (!replaced) p.envStore.push_back(kv);
  }
  for (const auto& [k, v] : set) p.envStore.push_back(k + "=" + v);
  for (std::string& a : p.argStore) p.argv.push_back(a.data());
  p.argv.push_back(nullptr);
  for (std::string& e : p.envStore) p.envp.push_back(e.data());
  p.envp.push_back(nullptr);
  return p;
}

// Makes only async-signal-safe calls up to execve, which does no PATH search: the program must be
// given as a path.
[[noreturn]] void ExecChild(const ChildRun& run, Prepared& p, int probeWrite) {
  int log = open(run.logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (log >= 0) {
    dup2(log, STDOUT_FILENO);
    dup2(log, STDERR_FILENO);
  }
  // dup2 clears close-on-exec on the copy, but does nothing when both numbers are equal, so then
  // the flag is cleared by hand.
  if (probeWrite != kProbeFd) {
    dup2(probeWrite, kProbeFd);
    close(probeWrite);
  } else {
    fcntl(kProbeFd, F_SETFD, 0);
  }
  execve(p.argv[0], p.argv.data(), p.envp.data());
  static const char kFailed[] = "exec failed\n";
  (void)!write(STDERR_FILENO, kFailed, sizeof kFailed - 1);
  // _exit skips the exit handlers and stdio buffers copied from the parent.
  _exit(127);
}

// The leading space stops a key matching the end of a longer one. In "steady frames=10 cpu=0.5",
// "cpu" is found at 16 and its value read from 16 + 3 + 2 = 21. A missing key leaves out as it
// was.
bool Field(const std::string& text, const char* key, double& out) {
  size_t at = text.find(std::string(" ") + key + "=");
  if (at == std::string::npos) return false;
  out = std::strtod(text.c_str() + at + std::strlen(key) + 2, nullptr);
  return true;
}

}  // namespace

ChildFigures Run(const ChildRun& run, const std::string& probeLibrary) {
  ChildFigures f;
  int fds[2];
  // Close-on-exec keeps children started by other threads from holding this write end open, which
  // would delay the end of file below.
  if (pipe2(fds, O_CLOEXEC) != 0) {
    f.error = "pipe failed";
    return f;
  }
  Prepared prepared = Prepare(run, probeLibrary);
  // The X server is still letting go of the last client for a moment after it exits: a
  // window opened at once waited for that (SDL's video start took ~30 ms instead of ~14
  // straight after a bare_sdl run), so whichever run came next paid for the one before.
  usleep(300 * 1000);
  const double start = Mono();
  pid_t pid = fork();
  if (pid == 0) ExecChild(run, prepared, fds[1]);
  // While the parent holds a write end, the read loop would never see end of file.
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    f.error = "fork failed";
    return f;
  }
  int status = 0;
  rusage ru{};
  // The probe writes two short lines; the pipe holds them until the child is done.
  wait4(pid, &status, 0, &ru);
  std::string said;
  char buf[4096];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) said.append(buf, size_t(n));
  close(fds[0]);

  f.cpuTotal = Seconds(ru.ru_utime) + Seconds(ru.ru_stime);
  f.maxRssKb = ru.ru_maxrss;
  // Death by a signal is reported shell-style: signal 11 gives 139.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    f.error = "exited with status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)) +
              " (see " + run.logFile + ")";
    return f;
  }
  size_t first = said.find("first-frame");
  size_t steady = said.find("steady");
  double mono = 0, frames = 0, allocsMain = 0, allocsAll = 0, newsMain = 0;
  // Cutting at "steady" keeps that line's own mono from being taken for the first frame's.
  if (first == std::string::npos || steady == std::string::npos ||
      !Field(said.substr(first, steady - first), "mono", mono)) {
    f.error = "the probe said nothing (see " + run.logFile + ")";
    return f;
  }
  if (size_t content = said.find("first-content"); content != std::string::npos) {
    double at = 0;
    Field(said.substr(content, said.find('\n', content) - content), "mono", at);
    f.firstContent = at - start;
  }
  if (size_t times = said.find("frametimes"); times != std::string::npos) {
    const std::string line = said.substr(times);
    double over16 = 0, late33 = 0;
    Field(line, "p50", f.p50Ms);
    Field(line, "p99", f.p99Ms);
    Field(line, "max", f.maxMs);
    Field(line, "over16", over16);
    Field(line, "late33", late33);
    f.over16 = long(over16);
    f.late33 = long(late33);
  }
  // Without a newline the count is still large enough for substr to run to the end.
  const std::string tail = said.substr(steady, said.find('\n', steady) - steady);
  Field(tail, "frames", frames);
  Field(tail, "cpu", f.steadyCpu);
  Field(tail, "mono", f.steadyWall);
  Field(tail, "allocs-main", allocsMain);
  Field(tail, "allocs-all", allocsAll);
  Field(tail, "news-main", newsMain);
  // "presents" fills frames, while the "frames" key fills steadyFrames.
  double presents = 0;
  Field(tail, "presents", presents);
  f.frames = long(presents);
  f.firstFrame = mono - start;
  f.steadyFrames = long(frames);
  f.steadyAllocsMain = (unsigned long)(allocsMain);
  f.steadyAllocsAll = (unsigned long)(allocsAll);
  f.steadyNewsMain = (unsigned long)(newsMain);
  f.ok = true;
  return f;
}

}  // namespace bench
