#pragma once
// The board's HTTP/JSON front: stateless, any number of them serve one Redis.
//   POST /v1/runs                                  submit a signed run (202 + submission id)
//   GET  /v1/boards                                the boards and the build they verify
//   GET  /v1/boards/<b>/top?n=N                    best N (1..100)
//   GET  /v1/boards/<b>/around/<player>?radius=R   the player's rank and R either side (0..25)
//   GET  /v1/boards/<b>/players/<player>           the player's best and rank
//   GET  /v1/boards/<b>/submissions/<id>           pending, verified (200) or rejected (422)
//   GET  /v1/daily, /v1/daily/<day>                a day's seed, times and yesterday's winner
//   GET  /v1/boards/daily-<day>/players/<p>/replay the player's best of a closed day
//   GET  /v1/time                                  {"now": unix ms}, never cached (the page's clock)
//   GET  /healthz (= /readyz): ready when a write and a read of Redis succeed on its
//        primary; /livez: the process answers; /metrics (Prometheus text); / (the page,
//        linking /play when the browser build is served)
// Answers: 400 malformed, 401 bad signature, 403 a day's run asked for while its board is
// open, 404 unknown board, player or day, 413 body too large, 422 a replay that is not a
// replay of this build, one the game could not have recorded or one not of the board's
// day, 409 a run first sent by another player, 429 rate limit, 503 no Redis. A run
// sent again by its player answers 200 with its first submission. Boards daily-<day>
// exist once the day's seed does, and take runs of the day's start until its end plus
// the grace.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "HttpFront.h"
#include "Metrics.h"
#include "PlayPages.h"
#include "Redis.h"
#include "RunVerifier.h"
#include "DailyRules.h"
#include "TopCache.h"

namespace board {

struct ServiceOptions {
  RedisEndpoint redis;
  std::vector<std::string> boards = {"score"};
  size_t maxBodyBytes = 256 * 1024;
  int ratePerPlayer = 30;    // submissions per window; 0: no limit
  int ratePerAddress = 120;  // submissions per window; 0: no limit
  int rateWindowSeconds = 60;
  int threads = 8;
  int streamShards = 1;    // the stream's shards new submissions spread over
  int topCacheMs = 250;    // a top-N answer is served again for this long; 0: never
  int accessLogEvery = 0;  // one access-log line in this many requests; 0: none
  HttpFrontOptions http;   // deadlines, connection caps, trusted proxies (threads and body cap above)
  std::string playDir;    // the browser build served at /play (PlayPages); empty: none
  std::int64_t dailyGraceMs = kDefaultDailyGraceMs;  // a day's board takes runs this long after it
  std::int64_t clockOffsetMs = 0;  // added to the system clock for the daily's times (a test's midnight)
};

class BoardService {
 public:
  BoardService(ServiceOptions options, RunInspector& inspector);
  ~BoardService();
  BoardService(const BoardService&) = delete;
  BoardService& operator=(const BoardService&) = delete;

  // The bound port (port 0 picks one), or -1 with the reason in `why`.
  int Bind(const std::string& host, int port, std::string* why = nullptr);
  // Serves until Stop; returns at once when not bound.
  void Serve();
  void Stop();

 private:
  HttpResponse Handle(const HttpRequest& req);
  HttpResponse Route(const HttpRequest& req);
  HttpResponse Submit(const HttpRequest& req);
  HttpResponse Health();
  void Observe(const HttpRequest& req, int status, double seconds);
  bool KnownBoard(Redis& redis, const std::string& board);
  std::string RenderMetrics();
  // The daily challenge (BoardServiceDaily.cpp).
  HttpResponse Daily(const std::string& day);
  HttpResponse PublishedRun(Redis& redis, const std::string& board, const std::string& player);
  // Why a run may not go to the board by its day (empty when it may), with the metrics' word.
  std::string DailySubmitProblem(Redis& redis, const std::string& board, std::span<const std::uint8_t> replay,
                                 std::string* word);
  // The day's seed, drawn when `draw` and not yet there; seeds never change, so each is
  // asked of Redis once.
  std::optional<std::uint64_t> SeedOf(Redis& redis, const std::string& day, bool draw = false);
  std::int64_t NowMs() const;

  ServiceOptions options_;
  RunInspector& inspector_;
  RedisPool pool_;
  Metrics metrics_;
  std::atomic<long long> accessCount_{0};
  std::atomic<long long> healthChecks_{0};
  TopCache topCache_;
  std::mutex seedsMutex_;
  std::map<std::string, std::uint64_t> seeds_;
  std::unique_ptr<HttpFront> front_;
  std::unique_ptr<PlayPages> play_;  // /play, when a browser build was given
};

}  // namespace board
