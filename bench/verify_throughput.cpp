// How many runs one worker process verifies per second on 1, 2, 4 and all of the cores:
// the game's verifier called in-process on N threads at once over real bot replays
// (made once into build/<preset>/bench-cache/board-replays, shared with board_load).
// The goal: at least 0.8x of linear up to the cores there are. Every verdict is checked
// against the score the bot's run came to.
// Options: --seconds S a level (4), --replays N in the corpus (64).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "BotReplays.h"
#include "GameVerifier.h"
#include "engine/core/Log.h"
#include "replay/ReplayFormat.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Level {
  int threads = 0;
  long runs = 0, wrong = 0;
  double seconds = 0;
};

// Verifies from the corpus in turn on `threads` threads until `seconds` pass; the runs
// started by then all finish and count.
Level Measure(board::GameVerifier& verifier, const std::vector<std::vector<std::uint8_t>>& corpus,
              const std::vector<std::int64_t>& scores, int threads, double seconds) {
  std::atomic<long> next{0}, wrong{0};
  const Clock::time_point start = Clock::now();
  const auto deadline = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t)
    pool.emplace_back([&] {
      while (Clock::now() < deadline) {
        const size_t i = size_t(next++) % corpus.size();
        const board::VerifyResult r = verifier.Verify(corpus[i]);
        if (r.outcome != board::VerifyOutcome::Reproduced || r.score != scores[i]) ++wrong;
      }
    });
  for (auto& t : pool) t.join();
  return {threads, next.load(), wrong.load(), std::chrono::duration<double>(Clock::now() - start).count()};
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 4;
  int corpusSize = 64;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--seconds") seconds = std::clamp(std::atof(argv[i + 1]), 0.5, 600.0);
    if (a == "--replays") corpusSize = std::clamp(std::atoi(argv[i + 1]), 1, 10000);
  }
  const std::string cache = bench::ReplayCache(BENCH_REPLAY_CACHE);
  if (!bench::MakeBotReplays(cache, corpusSize, BRINEWICK_EXE)) {
    std::fprintf(stderr, "verify_throughput: the bot could not make the replays\n");
    return 1;
  }
  const std::vector<std::vector<std::uint8_t>> corpus = bench::ReadReplayFiles(cache, size_t(corpusSize));
  std::vector<std::int64_t> scores;
  for (const auto& bytes : corpus) {
    const replay::DecodeResult decoded = replay::DecodeReplay(bytes);
    scores.push_back(decoded.replay ? decoded.replay->score : -1);
  }
  eng::Log::SetStderr(false);  // the replayed sessions' own lines; the verdicts are counted below
  board::GameVerifier verifier;
  // One pass first: one-time costs and cold caches stay out of the figures.
  for (const auto& bytes : corpus) verifier.Verify(bytes);

  const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
  std::vector<int> levels;
  for (int n : {1, 2, 4, cores})
    if (n <= cores && std::find(levels.begin(), levels.end(), n) == levels.end()) levels.push_back(n);

  std::printf("verify throughput: one process, the game verifier on N threads, %zu bot replays, %.0f s a level, "
              "%d cores\n", corpus.size(), seconds, cores);
  double single = 0;
  long wrong = 0;
  for (int n : levels) {
    const Level level = Measure(verifier, corpus, scores, n, seconds);
    const double rate = double(level.runs) / level.seconds;
    if (n == 1) single = rate;
    const double ofLinear = single > 0 ? rate / (single * n) : 0;
    std::printf("  %2d threads  %7.1f runs/s  %.2fx of linear  %s\n", n, rate, ofLinear,
                ofLinear >= 0.8 ? "met" : "MISSED (goal 0.80x)");
    std::fflush(stdout);
    wrong += level.wrong;
  }
  std::printf("  verdicts: %ld not as the bot's runs scored%s\n", wrong, wrong ? "  WRONG" : "");
  return wrong == 0 ? 0 : 1;
}
