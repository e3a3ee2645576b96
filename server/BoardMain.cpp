/*
 * Turns the command line into one of two long-running processes: an HTTP board service, or with
 * --worker a set of replay-verifying threads. Options fill plain structs first, and a bad one ends
 * the process with 2 before a verifier, a socket or a thread exists. Both modes then use the same
 * Redis endpoint and the same signal scheme: SIGINT and SIGTERM are blocked, and a waiter thread
 * turns the first one into a stop request. A failed bind returns 1, a normal stop 0.
 */
#include "BoardMain.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "BoardService.h"
#include "BoardStore.h"
#include "VerifierFactory.h"
#include "replay/SimulationId.h"
#include "WorkerThreads.h"
#include "engine/core/Log.h"

namespace board {
namespace {

// The defaults in parentheses are plain text that nothing ties to the real ones, so a default
// changed in BoardMain or in the option structs has to be changed here too.
constexpr const char* kUsage =
    "usage: brinewick-board [--worker] [options]\n"
    "  --redis HOST:PORT      the Redis holding the boards (127.0.0.1:6379)\n"
    "  --redis-cluster A,B    a Redis Cluster instead: any of its nodes, HOST:PORT each\n"
    "  --redis-sentinel A,B   a primary found through these sentinels instead\n"
    "  --sentinel-master NAME the primary's name at the sentinels (brinewick)\n"
    "  --stream-shards N      shards of the submission stream, over the cluster's slots (1)\n"
    "  --listen HOST:PORT     where the HTTP service listens (127.0.0.1:8080; port 0 picks one)\n"
    "  --worker               verify submissions instead of serving HTTP\n"
    "  --consumer NAME        this worker's name in the consumer group (host-pid)\n"
    "  --jobs N               verification threads, each its own consumer NAME-1 .. NAME-N\n"
    "                         (the number of cores; with 1, the consumer is NAME)\n"
    "  --claim-idle-ms MS     take over a submission idle this long (30000)\n"
    "  --boards A,B           the boards (score)\n"
    "  --verifier NAME        the replay verifier, required (game: the game's own re-simulation;\n"
    "                         tally: the stand-in test format)\n"
    "  --verify-cpu-ms MS     CPU time one verification may take before it is refused (10000)\n"
    "  --build VERSION        tally: the build whose replays count (this build's version)\n"
    "  --simulations A,B      game: the simulation ids whose replays count, those the workers\n"
    "                         have verifiers for (this build's own; a worker verifies only that)\n"
    "  --max-body BYTES       request body cap (262144)\n"
    "  --rate-player N        submissions per player per window (30; 0: none)\n"
    "  --rate-address N       submissions per address per window (120; 0: none)\n"
    "  --rate-window S        rate window in seconds (60)\n"
    "  --threads N            HTTP threads (8)\n"
    "  --request-timeout-ms MS  for a request's whole header and body (5000)\n"
    "  --idle-timeout-ms MS   a kept connection's wait for its next request (30000)\n"
    "  --max-conn-per-address N  connections from one address (256; 0: no cap)\n"
    "  --trusted-proxy A,B    proxies whose X-Forwarded-For names the client (none)\n"
    "  --top-cache-ms MS      how long a top-N answer is served again (250; 0: never)\n"
    "  --access-log-every N   an access-log line for one request in N (0: none)\n"
    "  --play DIR             serve the browser build (make web: build/web) at /play\n"
    "  --daily-grace-ms MS    how long after its day a day's board takes runs (600000)\n"
    "  --clock-offset-ms MS   added to the service's clock (tests: a day's end without waiting)\n";

// Splits at the last colon, so "::1:8080" gives host "::1" and port 8080. The host is written
// before the port is checked: on false it may already have changed, while the port has not.
bool SplitHostPort(const std::string& text, std::string* host, int* port) {
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos) return false;
  *host = text.substr(0, colon);
  char* end = nullptr;
  const long p = std::strtol(text.c_str() + colon + 1, &end, 10);
  // strtol leaves end on the first character it did not take, so "80x" fails here.
  if (*end != '\0' || p < 0 || p > 65535 || host->empty()) return false;
  *port = int(p);
  return true;
}

// Accepts a decimal number within lo and hi, both included, and leaves out alone on failure. A
// number too big for long comes back from strtol as LONG_MAX or LONG_MIN, which lies outside the
// ranges passed here, so it is refused as well.
bool ToInt(const std::string& text, long lo, long hi, long* out) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  // Empty text needs its own test: strtol gives 0 for it with end on the terminator, which would
  // pass wherever 0 is in range.
  if (text.empty() || *end != '\0' || v < lo || v > hi) return false;
  *out = v;
  return true;
}

// Empty items are dropped and spaces are kept: "A,,B" gives A and B, and "," gives an empty list,
// which the callers refuse.
std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= text.size()) {
    // With no comma left, find returns npos, the largest size_t, and min turns it into the text's
    // length. The last item then ends there, and start moves past the size, which ends the loop.
    const size_t comma = std::min(text.find(',', start), text.size());
    if (comma > start) out.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  return out;
}

// One bad item fails the whole list, and so does a list without items. Clearing first means a
// repeated option replaces the earlier seeds instead of adding to them.
bool SplitSeeds(const std::string& text, std::vector<HostPort>* out) {
  out->clear();
  for (const std::string& item : SplitList(text)) {
    HostPort at;
    if (!SplitHostPort(item, &at.host, &at.port)) return false;
    out->push_back(at);
  }
  return !out->empty();
}

// The role Redis says it has where the board writes, for the startup line.
std::string RedisRole(const RedisEndpoint& endpoint) {
  // A RedisError becomes part of the returned text, so a Redis that is down at startup does not
  // stop the process.
  try {
    Redis redis(endpoint);
    const std::string key = "bw:health:start";
    // Only a real write shows that writes are accepted; a read-only replica answers SET with an
    // error. The key expires after 10 seconds, so the probe cleans up after itself.
    Reply wrote = redis.Command({"SET", key, "1", "PX", "10000"});
    if (wrote.IsError()) return "refusing writes (" + wrote.str + ")";
    if (endpoint.mode == RedisEndpoint::Mode::Cluster) return "cluster, writable";
    // The first element of ROLE's answer is the role's name, such as "master".
    Reply role = redis.Command({"ROLE"});
    return role.elements.empty() ? "unknown role" : role.elements[0].str;
  } catch (const RedisError& e) {
    return std::string("UNREACHABLE (") + e.what() + "): answering 503 until it is back";
  }
}

}  // namespace

int BoardMain(int argc, char** argv) {
  ServiceOptions service;
  WorkerOptions worker;
  VerifyLimits limits;
  bool workerMode = false;
  // hardware_concurrency may return 0 when the count is unknown; at least one job is needed.
  int jobs = int(std::max(1u, std::thread::hardware_concurrency()));
  std::string listenHost = "127.0.0.1", verifierName, build = BRINEWICK_VERSION;
  std::vector<std::string> simulations = {replay::kSimulationId};
  int listenPort = 8080;
  // The initializer fills the rest of the array with zeros and gethostname gets one byte less than
  // the size, so the name stays terminated even when it is cut short.
  char hostname[64] = "worker";
  ::gethostname(hostname, sizeof hostname - 1);
  // Makes the default name fit the characters that --consumer accepts: host "web_1" with pid 42
  // becomes "web-1-42". The cast matters because isalnum is undefined for negative char values.
  for (char* c = hostname; *c; ++c)
    if (!std::isalnum(static_cast<unsigned char>(*c)) && *c != '.' && *c != '-') *c = '-';
  // The pid keeps workers on the same host from sharing a consumer name.
  worker.consumer = std::string(hostname) + "-" + std::to_string(::getpid());

  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the next argument as the value, even one that starts with dashes, and moves the loop's
    // i past it. It returns false when the option is the last argument.
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) return false;
      *out = argv[++i];
      return true;
    };
    std::string v;
    long n = 0;
    bool ok = true;
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--worker") {
      workerMode = true;
    } else if (arg == "--redis") {
      ok = value(&v) && SplitHostPort(v, &service.redis.host, &service.redis.port);
    } else if (arg == "--redis-cluster" || arg == "--redis-sentinel") {
      ok = value(&v) && SplitSeeds(v, &service.redis.seeds);
      service.redis.mode =
          arg == "--redis-cluster" ? RedisEndpoint::Mode::Cluster : RedisEndpoint::Mode::Sentinel;
    } else if (arg == "--sentinel-master") {
      ok = value(&service.redis.master) && !service.redis.master.empty();
    } else if (arg == "--stream-shards") {
      // The comma binds looser than the assignment, so ok gets the result of the checks and the
      // field is written either way. On failure n is still 0, but the test of ok after this chain
      // returns before that 0 is used. The other numeric options work the same way.
      ok = value(&v) && ToInt(v, 1, kMaxShards, &n), service.streamShards = int(n);
    } else if (arg == "--listen") {
      ok = value(&v) && SplitHostPort(v, &listenHost, &listenPort);
    } else if (arg == "--consumer") {
      // It becomes a key and a metrics label: plain characters only.
      ok = value(&worker.consumer) && !worker.consumer.empty() && worker.consumer.size() <= 64 &&
           worker.consumer.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-") ==
               std::string::npos;
    } else if (arg == "--jobs") {
      ok = value(&v) && ToInt(v, 1, 1024, &n), jobs = int(n);
    } else if (arg == "--claim-idle-ms") {
      ok = value(&v) && ToInt(v, 100, 86400000, &n), worker.claimIdleMs = int(n);
    } else if (arg == "--boards") {
      // The list is assigned inside the condition, so a value such as "," empties the boards and
      // is then refused.
      ok = value(&v) && !(service.boards = SplitList(v)).empty();
    } else if (arg == "--verifier") {
      ok = value(&verifierName);
    } else if (arg == "--verify-cpu-ms") {
      ok = value(&v) && ToInt(v, 10, 3600000, &n), limits.cpuMs = n;
    } else if (arg == "--build") {
      ok = value(&build) && !build.empty();
    } else if (arg == "--simulations") {
      ok = value(&v) && !(simulations = SplitList(v)).empty();
    } else if (arg == "--max-body") {
      // From 1 KiB to 64 MiB (67108864 bytes).
      ok = value(&v) && ToInt(v, 1024, 64L << 20, &n), service.maxBodyBytes = size_t(n);
    } else if (arg == "--rate-player") {
      ok = value(&v) && ToInt(v, 0, 1L << 30, &n), service.ratePerPlayer = int(n);
    } else if (arg == "--rate-address") {
      ok = value(&v) && ToInt(v, 0, 1L << 30, &n), service.ratePerAddress = int(n);
    } else if (arg == "--rate-window") {
      ok = value(&v) && ToInt(v, 1, 86400, &n), service.rateWindowSeconds = int(n);
    } else if (arg == "--request-timeout-ms") {
      ok = value(&v) && ToInt(v, 100, 600000, &n), service.http.requestTimeoutMs = int(n);
    } else if (arg == "--idle-timeout-ms") {
      ok = value(&v) && ToInt(v, 100, 3600000, &n), service.http.idleTimeoutMs = int(n);
    } else if (arg == "--max-conn-per-address") {
      ok = value(&v) && ToInt(v, 0, 1000000, &n), service.http.maxConnectionsPerAddress = int(n);
    } else if (arg == "--trusted-proxy") {
      ok = value(&v) && !(service.http.trustedProxies = SplitList(v)).empty();
    } else if (arg == "--top-cache-ms") {
      ok = value(&v) && ToInt(v, 0, 60000, &n), service.topCacheMs = int(n);
    } else if (arg == "--access-log-every") {
      ok = value(&v) && ToInt(v, 0, 1L << 30, &n), service.accessLogEvery = int(n);
    } else if (arg == "--threads") {
      ok = value(&v) && ToInt(v, 2, 1024, &n), service.threads = int(n);
    } else if (arg == "--daily-grace-ms") {
      // At most seven days, 604800000 ms.
      ok = value(&v) && ToInt(v, 0, 7L * 86400000, &n), service.dailyGraceMs = n;
    } else if (arg == "--clock-offset-ms") {
      // Either sign is accepted. 2^50 ms is about 35,700 years, which leaves ample room when it is
      // added to a 64-bit time in milliseconds.
      ok = value(&v) && ToInt(v, -(1L << 50), 1L << 50, &n), service.clockOffsetMs = n;
    } else if (arg == "--play") {
      ok = value(&service.playDir) && !service.playDir.empty();
    } else {
      std::fprintf(stderr, "brinewick-board: unknown option '%s'\n%s", arg.c_str(), kUsage);
      return 2;
    }
    if (!ok) {
      std::fprintf(stderr, "brinewick-board: bad or missing value for %s\n", arg.c_str());
      return 2;
    }
  }
  // No default: a board must not end up trusting the stand-in format by omission.
  if (verifierName.empty()) {
    std::fprintf(stderr, "brinewick-board: choose a verifier with --verifier (game, or tally: the stand-in test format)\n");
    return 2;
  }
  // The list may name other simulations too; a worker is refused only when its own id is absent.
  // The default list holds just that id, so this can fail only after --simulations.
  if (verifierName == "game" && workerMode &&
      std::find(simulations.begin(), simulations.end(), replay::kSimulationId) == simulations.end()) {
    std::fprintf(stderr, "brinewick-board: this worker verifies only simulation %s\n", replay::kSimulationId);
    return 2;
  }
  // A service only ever checks at submit; only a worker makes the verifier that simulates.
  std::unique_ptr<RunVerifier> verifier = workerMode ? MakeVerifier(verifierName, build, limits) : nullptr;
  std::unique_ptr<RunInspector> inspector = workerMode ? nullptr : MakeInspector(verifierName, build, simulations);
  // The mode leaves one of the two null on purpose; both are null only when the factory did not
  // know the name. Past this point the mode alone tells which pointer may be dereferenced.
  if (!verifier && !inspector) {
    std::fprintf(stderr, "brinewick-board: unknown verifier '%s'\n", verifierName.c_str());
    return 2;
  }

  // Signals are taken by one thread with sigwait, so stopping never runs in a handler.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // New threads inherit the mask, so this has to come before the waiter, the workers and the
  // server are started. A thread without it could receive SIGTERM with its default action, which
  // ends the process at once.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // Writing to a connection the peer has closed then fails with EPIPE instead of killing the
  // process.
  std::signal(SIGPIPE, SIG_IGN);

  if (workerMode) {
    // The Redis options are parsed into the service's struct in both modes, so a worker takes its
    // endpoint from there.
    worker.redis = service.redis;
    std::atomic<bool> stop{false};
    // Refers to signals and stop on this stack frame, so it must be joined before they go away.
    std::thread waiter([&] {
      int sig = 0;
      sigwait(&signals, &sig);
      stop = true;
    });
    eng::Log::Info("worker " + worker.consumer + ": verifying replays of " + verifier->BuildVersion() + " from " +
                   service.redis.Describe() + " (" + RedisRole(service.redis) + ") on " + std::to_string(jobs) +
                   (jobs == 1 ? " thread" : " threads"));
    RunWorkerThreads(worker, jobs, *verifier, stop);
    // Returns once a signal has been taken, so the process stays up until then even if the worker
    // threads have already ended.
    waiter.join();
    return 0;
  }

  BoardService server(service, *inspector);
  std::string why;
  // Returns the port actually bound, which differs from listenPort when that is 0, or a negative
  // number with the reason in why.
  const int port = server.Bind(listenHost, listenPort, &why);
  if (port < 0) {
    std::fprintf(stderr, "brinewick-board: cannot listen on %s:%d: %s\n", listenHost.c_str(), listenPort, why.c_str());
    return 1;
  }
  // The first line on stdout names the port, so a script that passed port 0 can read it.
  std::printf("listening on http://%s:%d\n", listenHost.c_str(), port);
  // stdout is fully buffered when it goes to a pipe, so without the flush a waiting script would
  // not see the line.
  std::fflush(stdout);
  // The configuration and what Redis turned out to be (never a secret: none is taken).
  const std::string role = RedisRole(service.redis);
  eng::Log::Info("board service: " + service.redis.Describe() + " (" + role + "), boards " +
                 std::to_string(service.boards.size()) + ", " + inspector->BuildVersion() + ", " +
                 std::to_string(service.threads) + " threads, body cap " + std::to_string(service.maxBodyBytes) +
                 ", request deadline " + std::to_string(service.http.requestTimeoutMs) + " ms, " +
                 std::to_string(service.http.maxConnectionsPerAddress) + " connections per address, " +
                 std::to_string(service.http.trustedProxies.size()) + " trusted proxies, " +
                 std::to_string(service.streamShards) + " stream shards, daily grace " +
                 std::to_string(service.dailyGraceMs) + " ms" +
                 (service.clockOffsetMs ? ", clock offset " + std::to_string(service.clockOffsetMs) + " ms" : ""));
  try {
    Redis redis(service.redis);
    AnnounceShards(redis, service.streamShards);
  } catch (const RedisError&) {
    // said above; the workers read one shard until a service announces more
  }
  // Stop is called from an ordinary thread, not a signal handler, so it is not limited to
  // async-signal-safe calls.
  std::thread waiter([&] {
    int sig = 0;
    sigwait(&signals, &sig);
    server.Stop();
  });
  // Not joined: if Serve returned without a signal, the thread would still sit in sigwait and a
  // join would hang.
  waiter.detach();
  server.Serve();
  return 0;
}

}  // namespace board
