#pragma once
// The board's HTTP/JSON front: stateless, any number of them serve one Redis.
//   POST /v1/runs                                  submit a signed run (202 + submission id)
//   GET  /v1/boards                                the boards and the build they verify
//   GET  /v1/boards/<b>/top?n=N                    best N (1..100)
//   GET  /v1/boards/<b>/around/<player>?radius=R   the player's rank and R either side (0..25)
//   GET  /v1/boards/<b>/players/<player>           the player's best and rank
//   GET  /v1/boards/<b>/submissions/<id>           pending, verified (200) or rejected (422)
//   GET  /v1/time                                  {"now": unix ms}, never cached (the page's clock)
//   GET  /healthz (= /readyz): ready when a write and a read of Redis succeed on its
//        primary; /livez: the process answers; /metrics (Prometheus text); / (the page,
//        linking /play when the browser build is served)
// Answers: 400 malformed, 401 bad signature, 404 unknown board or player, 413 body too
// large, 422 a replay that is not a replay of this build or one the game could not have
// recorded, 409 a run first sent by another player, 429 rate limit, 503 no Redis. A run
// sent again by its player answers 200 with its first submission.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "HttpFront.h"
#include "Metrics.h"
#include "PlayPages.h"
#include "Redis.h"
#include "RunVerifier.h"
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
  bool KnownBoard(const std::string& board) const;
  std::string RenderMetrics();

  ServiceOptions options_;
  RunInspector& inspector_;
  RedisPool pool_;
  Metrics metrics_;
  std::atomic<long long> accessCount_{0};
  std::atomic<long long> healthChecks_{0};
  TopCache topCache_;
  std::unique_ptr<HttpFront> front_;
  std::unique_ptr<PlayPages> play_;  // /play, when a browser build was given
};

}  // namespace board
