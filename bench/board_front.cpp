// The board's HTTP front and verification against their goals, all on loopback: a real
// redis-server and brinewick-board, wrk and ab as the clients. Each figure is printed
// beside its goal, with MISSED where it falls short.
//   reads:   top-10 at 200 kept connections (wrk), p99 under 5 ms
//   idle:    10,000 idle or slow connections held open while 50 healthy ones read, p99
//            under 5 ms
//   burst:   2,000 simultaneous connects (ab -c 2000), all answered
//   verify:  runs of the bot verified per second on one core (the game's verifier with
//            its sessions in memory), at least 150
// Options: --seconds S (each wrk run, 5), --idle N (10000).
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "GameVerifier.h"
#include "game/replay/ReplayFiles.h"
#include "support/ChildProcess.h"
#include "support/LoopbackPorts.h"

namespace {

using testing_support::ChildProcess;
using Clock = std::chrono::steady_clock;

int g_missed = 0;

void Figure(const char* what, double value, const char* unit, double goal, bool lowerIsBetter) {
  const bool met = lowerIsBetter ? value < goal : value >= goal;
  if (!met) ++g_missed;
  std::printf("  %-44s %10.2f %-6s goal %s %.0f%s\n", what, value, unit, lowerIsBetter ? "<" : ">=", goal,
              met ? "" : "   MISSED");
}

std::string Run(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

// wrk --latency's "99%" line, in milliseconds; -1 when absent.
double WrkP99Ms(const std::string& out) {
  const size_t at = out.find("    99%");
  if (at == std::string::npos) return -1;
  char unit[8] = {};
  double v = 0;
  if (std::sscanf(out.c_str() + at + 7, "%lf%7s", &v, unit) != 2) return -1;
  const std::string u = unit;
  return u == "us" ? v / 1000 : u == "s" ? v * 1000 : v;
}

long Count(const std::string& out, const char* label) {
  const size_t at = out.find(label);
  return at == std::string::npos ? -1 : std::atol(out.c_str() + at + std::strlen(label));
}

// Connections that send half a header and then a line now and then, never finishing.
std::vector<int> HoldSlowConnections(int port, int count) {
  std::vector<int> fds;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(std::uint16_t(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  for (int i = 0; i < count; ++i) {
    // Not inherited by wrk: its event loop takes no descriptor numbers past its own few.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      if (fd >= 0) ::close(fd);
      continue;
    }
    if (i % 2 == 0) ::send(fd, "GET /healthz HTTP/1.1\r\n", 23, MSG_NOSIGNAL);  // slow; the rest idle
    fds.push_back(fd);
  }
  return fds;
}

bool WaitHealthy(int port) {
  for (int i = 0; i < 500; ++i) {
    if (Run("curl -s -o /dev/null -w '%{http_code}' http://127.0.0.1:" + std::to_string(port) + "/healthz 2>/dev/null") ==
        "200")
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

double RunsPerSecondOnOneCore() {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("board-front-bench-" + std::to_string(::getpid()));
  Run(std::string("'") + BRINEWICK_EXE + "' --set time.ntp-servers= --headless --bot --runs 3 --seed 5 --data-dir '" +
      dir.string() + "' >/dev/null 2>&1");
  std::vector<std::vector<std::uint8_t>> replays;
  for (const auto& path : replay::KeptRuns(dir)) {
    std::string error;
    if (auto bytes = replay::ReadReplayBytes(path, error)) replays.push_back(*bytes);
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  if (replays.empty()) return 0;
  board::GameVerifier verifier;
  int verified = 0;
  const auto start = Clock::now();
  while (Clock::now() - start < std::chrono::seconds(3))
    for (const auto& r : replays) verified += verifier.Verify(r).outcome == board::VerifyOutcome::Reproduced;
  return verified / std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = 5, idle = 10000;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") {
      std::puts("usage: board_front_bench [--seconds S] [--idle N]  (needs redis-server, wrk, ab, curl)");
      return 0;
    } else if (arg == "--seconds" && i + 1 < argc) {
      seconds = std::atoi(argv[++i]);
    } else if (arg == "--idle" && i + 1 < argc) {
      idle = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "board_front_bench: unknown option %s\n", arg.c_str());
      return 2;
    }
  }
  // Room for the idle connections, both ends of each on this machine.
  rlimit files{};
  ::getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = std::min<rlim_t>(files.rlim_max, rlim_t(idle) * 2 + 4096);
  ::setrlimit(RLIMIT_NOFILE, &files);

  const std::string dir = std::filesystem::temp_directory_path() / ("board-front-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const int redisPort = testing_support::UnusedLoopbackPort(SOCK_STREAM);
  const int port = testing_support::UnusedLoopbackPort(SOCK_STREAM);
  ChildProcess redis({"redis-server", "--port", std::to_string(redisPort), "--bind", "127.0.0.1", "--save", "",
                      "--appendonly", "no", "--dir", dir},
                     dir + "/redis.log");
  ChildProcess service({BOARD_EXE, "--redis", "127.0.0.1:" + std::to_string(redisPort), "--listen",
                        "127.0.0.1:" + std::to_string(port), "--verifier", "game", "--max-conn-per-address", "0",
                        "--threads", "8"},
                       dir + "/service.log");
  if (!WaitHealthy(port)) {
    std::fprintf(stderr, "board_front_bench: the service did not come up (%s)\n", dir.c_str());
    return 1;
  }
  const std::string url = "http://127.0.0.1:" + std::to_string(port);
  const std::string duration = std::to_string(seconds) + "s";
  std::printf("board front (wrk, ab; %d s a run; service on 8 threads)\n", seconds);

  std::string out = Run("wrk -t4 -c200 -d" + duration + " --latency " + url + "/v1/boards/score/top?n=10 2>&1");
  Figure("top-10 reads at 200 connections, p99", WrkP99Ms(out), "ms", 5, true);

  out = Run("ab -q -n 2000 -c 2000 -s 10 " + url + "/v1/boards/score/top?n=10 2>&1");
  const long complete = Count(out, "Complete requests:"), failed = Count(out, "Failed requests:");
  Figure("2,000 simultaneous connects answered", double(complete - std::max(0L, failed)), "", 2000, false);

  std::vector<int> held = HoldSlowConnections(port, idle);
  std::this_thread::sleep_for(std::chrono::seconds(1));  // all of them taken in first
  out = Run("wrk -t2 -c50 -d" + duration + " --latency " + url + "/v1/boards/score/top?n=10 2>&1");
  Figure("connections held idle or slow", double(held.size()), "", double(idle), false);
  Figure("healthy reads beside them, p99", WrkP99Ms(out), "ms", 5, true);
  if (WrkP99Ms(out) <= 0) std::fputs(out.c_str(), stdout);
  for (int fd : held) ::close(fd);

  service.Stop();
  redis.Stop();
  std::filesystem::remove_all(dir);
  Figure("runs verified per second on one core", RunsPerSecondOnOneCore(), "runs/s", 150, false);
  return g_missed == 0 ? 0 : 1;
}
