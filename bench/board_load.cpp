// The global board under load, all on loopback: a redis-server, 2 HTTP services and 4
// verification workers (real brinewick-board processes, one thread each), 50 clients
// submitting 10,000 signed runs and reading top-10s between them. Prints throughput and latencies, then
// checks that every board holds exactly the best of what the replays score.
// By default the workers run the game verifier over real replays made by the bot: made
// once into build/<preset>/bench-cache/board-replays-<simulation id> (bot sessions in parallel) and reused.
// One run in 50 is sent with its score forged (sealed again, so only re-simulation catches
// it). The expected board is what the game scored each replay when the bot played it.
// Options: --runs N (BOARD_BENCH_RUNS, 10,000 by default), --clients N (up to 50),
// --replays DIR (replay files to send instead), --verifier tally --build V (the stand-in
// format, its expected boards from running the same verifier here; --work-ms makes each
// cost that long to verify).
#include <httplib.h>
#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include "BoardStore.h"
#include "BotReplays.h"
#include "replay/ReplayFormat.h"
#include "replay/SimulationId.h"
#include "Redis.h"
#include "TallyReplay.h"
#include "VerifierFactory.h"
#include "signing/RunSignature.h"
#include "support/ChildProcess.h"
#include "support/LoopbackPorts.h"

namespace {

using Clock = std::chrono::steady_clock;
using testing_support::ChildProcess;

// The shape of the load. Runs are dealt to players in turn, so 10,000 runs over 2,000 players give
// each player five, and a board has to keep the best of them. The time limit is counted from the
// first submission and is raised for long game runs.
struct Config {
  int clients = 50, runs = 10000, players = 2000, servers = 2, workers = 4;
  int readEvery = 5;  // one top-10 read per this many submissions
  int workMs = 0;
  int timeLimitSeconds = 180;
  int forgeEvery = 50;  // game replays: one in this many claims a score it did not reach
};

// One signing identity. The id is the public key in hex, 64 characters, and is what the boards
// list; the secret key is used only to sign the request bodies.
struct Player {
  std::array<unsigned char, 32> pub{};
  std::array<unsigned char, 64> secret{};
  std::string id;
};

// libsodium's length includes the closing NUL, which the resize takes off: 3 bytes ask for 5
// characters and leave 4. The result has no character that JSON would need escaped.
std::string Base64(const std::vector<std::uint8_t>& bytes) {
  std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);
  return out;
}

// Takes a copy, so the caller's order survives the sort. For 2,000 values p50 is the one at index
// 1000; the min keeps p = 1 inside the vector.
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// A file that cannot be opened reads as empty text, which WaitForPort relies on while a server has
// not yet created its log.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The servers choose their own ports, so the log is the only place to learn them. Polls 500 times,
// 10 ms apart, so about five seconds, then gives -1. The 30 is the length of the text searched
// for, which puts atoi on the first digit of the port.
int WaitForPort(const std::filesystem::path& log) {
  for (int i = 0; i < 500; ++i) {
    const std::string text = ReadAll(log);
    const size_t at = text.find("listening on http://127.0.0.1:");
    if (at != std::string::npos) return std::atoi(text.c_str() + at + 30);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  Config cfg;
  if (const char* env = std::getenv("BOARD_BENCH_RUNS")) cfg.runs = std::clamp(std::atoi(env), 1, 100000);
  std::string verifierName = "game", build = BRINEWICK_VERSION, replayDir;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    const int v = std::atoi(argv[i + 1]);
    if (a == "--runs") cfg.runs = std::clamp(v, 1, 100000);
    if (a == "--clients") cfg.clients = std::clamp(v, 1, 50);
    if (a == "--work-ms") cfg.workMs = std::clamp(v, 0, 100);
    if (a == "--verifier") verifierName = argv[i + 1];
    if (a == "--build") build = argv[i + 1];
    if (a == "--replays") replayDir = argv[i + 1];
  }
  if (sodium_init() < 0) return 1;
  std::unique_ptr<board::RunVerifier> verifier = board::MakeVerifier(verifierName, build);
  if (!verifier) {
    std::fprintf(stderr, "board_load: unknown verifier '%s'\n", verifierName.c_str());
    return 2;
  }
  const bool game = verifierName == "game";
  if (game && replayDir.empty()) {
    replayDir = bench::ReplayCache(BENCH_REPLAY_CACHE);
    if (!bench::MakeBotReplays(replayDir, cfg.runs, BRINEWICK_EXE)) {
      std::fprintf(stderr, "board_load: the bot could not make the replays\n");
      return 1;
    }
  }
  // Verification takes time: allow for it, at least what the stand-in needs.
  if (game) cfg.timeLimitSeconds = std::max(cfg.timeLimitSeconds, cfg.runs / 10);
  const std::vector<std::string> boards = game ? std::vector<std::string>{"score"} : std::vector<std::string>{"score", "coins"};
  std::vector<std::vector<std::uint8_t>> replayFiles;
  if (!replayDir.empty()) {
    replayFiles = bench::ReadReplayFiles(replayDir, size_t(cfg.runs));
    if (replayFiles.empty()) {
      std::fprintf(stderr, "board_load: no replay files in '%s'\n", replayDir.c_str());
      return 2;
    }
  }
  char tmpl[] = "/tmp/bw-board-load-XXXXXX";
  const std::filesystem::path dir = ::mkdtemp(tmpl);

  const int redisPort = testing_support::UnusedLoopbackPort(SOCK_STREAM);
  ChildProcess redis({"redis-server", "--port", std::to_string(redisPort), "--bind", "127.0.0.1", "--save", "",
                      "--appendonly", "no", "--dir", dir.string()},
                     (dir / "redis.log").string());
  board::Redis admin({"127.0.0.1", redisPort, 2000});
  for (int i = 0; i < 200; ++i) {
    try {
      if (admin.Command({"PING"}).str == "PONG") break;
    } catch (const board::RedisError&) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const std::string redisArg = "127.0.0.1:" + std::to_string(redisPort);
  std::vector<std::unique_ptr<ChildProcess>> procs;
  std::vector<int> ports;
  for (int s = 0; s < cfg.servers; ++s) {
    const auto log = dir / ("server-" + std::to_string(s) + ".log");
    procs.push_back(std::make_unique<ChildProcess>(
        std::vector<std::string>{BOARD_EXE, "--redis", redisArg, "--listen", "127.0.0.1:0", "--build", build, "--verifier", verifierName,
                                 "--boards", game ? "score" : "score,coins", "--rate-player", "0", "--rate-address", "0", "--threads",
                                 "64"},
        log.string()));
    ports.push_back(WaitForPort(log));
    if (ports.back() < 0) {
      std::fprintf(stderr, "board_load: server %d did not start\n", s);
      return 1;
    }
  }
  // One thread each: a worker's figures below are its one consumer's.
  std::vector<std::string> workerNames;
  for (int w = 0; w < cfg.workers; ++w) {
    workerNames.push_back("load-" + std::to_string(w));
    procs.push_back(std::make_unique<ChildProcess>(
        std::vector<std::string>{BOARD_EXE, "--worker", "--jobs", "1", "--redis", redisArg, "--consumer",
                                 workerNames.back(), "--build", build, "--verifier", verifierName},
        (dir / (workerNames.back() + ".log")).string()));
  }

  // The runs, made and signed before the clock starts; the expected bests beside them.
  std::vector<Player> players(size_t(cfg.players));
  for (auto& p : players) {
    crypto_sign_keypair(p.pub.data(), p.secret.data());
    p.id = svc::ToHex(p.pub);
  }
  std::mt19937 rng(42);
  std::vector<std::string> bodies;
  long long expectedRejections = 0, expectedRefusals = 0;
  std::vector<bool> refusedAtSubmit;  // a replay the servers turn away (422) before the stream
  std::map<std::pair<std::string, std::string>, std::int64_t> expected;
  for (int i = 0; i < cfg.runs; ++i) {
    const Player& p = players[size_t(i) % players.size()];
    const std::string boardName = boards[size_t(i) % 4 == 0 ? boards.size() - 1 : 0];
    std::vector<std::uint8_t> bytes;
    if (replayFiles.empty()) {
      board::TallyRun run = board::HonestTally(build, std::int64_t(rng() % 400), std::uint32_t(i));
      run.workMs = std::uint32_t(cfg.workMs);
      bytes = board::EncodeTally(run);
    } else {
      bytes = replayFiles[size_t(i) % replayFiles.size()];
    }
    std::optional<replay::Replay> recorded;
    if (game) {
      replay::DecodeResult decoded = replay::DecodeReplay(bytes);
      recorded = decoded.replay;
      if (recorded && i % cfg.forgeEvery == cfg.forgeEvery - 1) {
        recorded->score += 1;  // what the bot did not reach
        bytes = replay::EncodeReplay(*recorded);
        recorded.reset();
      }
    }
    const std::string name = "Diver " + std::to_string(size_t(i) % players.size());
    const std::string message = svc::RunSigningMessage(p.id, boardName, name, bytes);
    std::array<unsigned char, 64> sig{};
    crypto_sign_detached(sig.data(), nullptr, reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                         p.secret.data());
    bodies.push_back("{\"player\":\"" + p.id + "\",\"name\":\"" + name + "\",\"board\":\"" + boardName +
                     "\",\"replay\":\"" + Base64(bytes) + "\",\"signature\":\"" + svc::ToHex(sig) + "\"}");
    // What a replay scores: for the game's, what it scored when the bot played it (the
    // workers must come to exactly that); for the stand-in, what the verifier says here.
    board::VerifyResult truth;
    if (game) {
      truth.outcome = recorded ? board::VerifyOutcome::Reproduced : board::VerifyOutcome::NotReproduced;
      truth.score = recorded ? recorded->score : 0;
    } else {
      truth = verifier->Verify(bytes);
    }
    refusedAtSubmit.push_back(verifier->Inspect(bytes).outcome != board::VerifyOutcome::Reproduced);
    if (refusedAtSubmit.back()) {
      ++expectedRefusals;
    } else if (truth.outcome == board::VerifyOutcome::Reproduced) {
      auto& best = expected[{boardName, p.id}];
      best = std::max(best, truth.score);
    } else {
      ++expectedRejections;
    }
  }

  std::atomic<int> next{0}, failed{0};
  std::mutex mutex;
  std::vector<double> submitMs, readMs;
  const auto start = Clock::now();
  std::vector<std::thread> clients;
  for (int c = 0; c < cfg.clients; ++c) {
    clients.emplace_back([&, c] {
      httplib::Client http("127.0.0.1", ports[size_t(c) % ports.size()]);
      http.set_keep_alive(true);
      http.set_tcp_nodelay(true);
      std::vector<double> mine, reads;
      for (int i; (i = next++) < cfg.runs;) {
        auto t0 = Clock::now();
        auto r = http.Post("/v1/runs", bodies[size_t(i)], "application/json");
        mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (!r || r->status != (refusedAtSubmit[size_t(i)] ? 422 : 202)) ++failed;
        if (i % cfg.readEvery == 0) {
          t0 = Clock::now();
          auto top = http.Get("/v1/boards/score/top?n=10");
          reads.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
          if (!top || top->status != 200) ++failed;
        }
      }
      std::lock_guard lock(mutex);
      submitMs.insert(submitMs.end(), mine.begin(), mine.end());
      readMs.insert(readMs.end(), reads.begin(), reads.end());
    });
  }
  for (auto& t : clients) t.join();
  const double submitSeconds = std::chrono::duration<double>(Clock::now() - start).count();

  // Wait for every verdict.
  long long verified = 0, rejected = 0;
  while (std::chrono::duration<double>(Clock::now() - start).count() < cfg.timeLimitSeconds) {
    verified = rejected = 0;
    for (const std::string& b : boards)
      for (const auto& [field, n] : board::Stats(admin, b)) (field == "verified" ? verified : rejected) += n;
    if (verified + rejected >= cfg.runs - expectedRefusals) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const double allSeconds = std::chrono::duration<double>(Clock::now() - start).count();

  std::printf("board load: %d runs, %d clients, %d servers, %d workers, verifier %s (%s)%s\n", cfg.runs, cfg.clients,
              cfg.servers, cfg.workers, verifierName.c_str(),
              replayFiles.empty() ? "stand-in replays" : (std::to_string(replayFiles.size()) + " replay files").c_str(),
              replayFiles.empty() ? (", work " + std::to_string(cfg.workMs) + " ms a run").c_str() : "");
  std::printf("  submissions/s      %.0f (%.2f s to submit all)\n", cfg.runs / submitSeconds, submitSeconds);
  std::printf("  submit latency     p50 %.2f ms  p99 %.2f ms\n", Percentile(submitMs, 0.5), Percentile(submitMs, 0.99));
  std::printf("  top-10 read        p50 %.2f ms  p99 %.2f ms  (%zu reads)\n", Percentile(readMs, 0.5),
              Percentile(readMs, 0.99), readMs.size());
  std::printf("  all verified after %.2f s: %lld verified, %lld rejected, %lld refused at submit, %d unexpected answers\n",
              allSeconds, verified, rejected, expectedRefusals, failed.load());
  for (const auto& w : workerNames) {
    long long n = 0, busyUs = 0;
    board::Reply r = admin.Command({"HGETALL", "bw:worker:" + w});
    for (size_t i = 0; i + 1 < r.elements.size(); i += 2) {
      if (r.elements[i].str == "verified") n = std::atoll(r.elements[i + 1].str.c_str());
      if (r.elements[i].str == "busy-us") busyUs = std::atoll(r.elements[i + 1].str.c_str());
    }
    std::printf("  worker %-8s %6lld runs, %.0f runs/s over the run, %.0f runs/s verifying\n", w.c_str(), n,
                n / allSeconds, busyUs > 0 ? n / (busyUs / 1e6) : 0.0);
  }
  // The boards must be exactly the best of each player's runs.
  size_t mismatches = 0, entries = 0;
  for (const std::string& b : boards) {
    board::Reply all = admin.Command({"ZRANGE", board::RankKey(b), "0", "-1", "WITHSCORES"});
    for (size_t i = 0; i + 1 < all.elements.size(); i += 2) {
      ++entries;
      const auto it = expected.find({b, all.elements[i].str});
      const std::int64_t got = board::DecodeScore(std::strtod(all.elements[i + 1].str.c_str(), nullptr));
      if (it == expected.end() || it->second != got) ++mismatches;
    }
  }
  const bool ok = mismatches == 0 && entries == expected.size() && verified + rejected + expectedRefusals == cfg.runs &&
                  rejected == expectedRejections && failed == 0;
  std::printf("  boards: %zu entries, %zu expected, %zu wrong: %s\n", entries, expected.size(), mismatches,
              ok ? "boards equal the replays' scores, nothing lost or counted twice" : "MISMATCH");
  procs.clear();
  redis.Stop();
  std::filesystem::remove_all(dir);
  return ok ? 0 : 1;
}
