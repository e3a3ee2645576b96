#pragma once
// The board's HTTP/JSON front: stateless, any number of them serve one Redis.
//   POST /v1/runs                                  submit a signed run (202 + submission id)
//   GET  /v1/boards                                the boards and the build they verify
//   GET  /v1/boards/<b>/top?n=N                    best N (1..100)
//   GET  /v1/boards/<b>/around/<player>?radius=R   the player's rank and R either side (0..25)
//   GET  /v1/boards/<b>/players/<player>           the player's best and rank
//   GET  /v1/boards/<b>/submissions/<id>           pending, verified (200) or rejected (422)
//   GET  /healthz, /metrics (Prometheus text), /  (the page)
// Answers: 400 malformed, 401 bad signature, 404 unknown board or player, 413 body too
// large, 422 a replay that is not a replay of this build, 429 rate limit, 503 no Redis.
#include <memory>
#include <string>
#include <vector>

#include "Metrics.h"
#include "Redis.h"
#include "RunVerifier.h"

namespace httplib {
class Server;
}

namespace board {

struct ServiceOptions {
  RedisEndpoint redis;
  std::vector<std::string> boards = {"score"};
  size_t maxBodyBytes = 256 * 1024;
  int ratePerPlayer = 30;    // submissions per window; 0: no limit
  int ratePerAddress = 120;  // submissions per window; 0: no limit
  int rateWindowSeconds = 60;
  int threads = 32;
  int timeoutSeconds = 5;
  std::string playDir;  // the browser build served at /play (PlayPages); empty: none
};

class BoardService {
 public:
  BoardService(ServiceOptions options, RunInspector& inspector);
  ~BoardService();
  BoardService(const BoardService&) = delete;
  BoardService& operator=(const BoardService&) = delete;

  // The bound port (port 0 picks one), or -1.
  int Bind(const std::string& host, int port);
  // Serves until Stop; returns at once when not bound.
  void Serve();
  void Stop();

 private:
  void Routes();
  bool KnownBoard(const std::string& board) const;
  std::string RenderMetrics();

  ServiceOptions options_;
  RunInspector& inspector_;
  RedisPool pool_;
  Metrics metrics_;
  std::unique_ptr<httplib::Server> server_;
};

}  // namespace board
