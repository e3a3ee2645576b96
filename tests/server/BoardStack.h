#pragma once
// A whole board for a test: a real redis-server, one HTTP service on a free loopback port
// and verification workers, the last two in this process on their own threads.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "BoardService.h"
#include "TallyReplay.h"
#include "VerifyWorker.h"
#include "support/RedisServer.h"

namespace board_test {

inline const std::string kBuild = "1.0-test";

// The stand-in format's honest run of this score, as bytes to submit.
inline std::vector<std::uint8_t> Honest(std::int64_t score, std::uint32_t seed = 1) {
  return board::EncodeTally(board::HonestTally(kBuild, score, seed));
}

class BoardStack {
 public:
  // Without a verifier, the stand-in tally one of build kBuild.
  explicit BoardStack(int workers = 1, board::ServiceOptions options = {}, bool appendOnly = false,
                      std::unique_ptr<board::RunVerifier> verifier = nullptr)
      : redis_(appendOnly),
        verifier_(verifier ? std::move(verifier) : std::make_unique<board::TallyVerifier>(kBuild)) {
    options.redis.port = redis_.port();
    options.topCacheMs = 0;  // tests read the top right after a verdict
    if (options.boards == std::vector<std::string>{"score"}) options.boards = {"score", "coins"};
    options_ = options;
    service_ = std::make_unique<board::BoardService>(options, *verifier_);
    port_ = service_->Bind("127.0.0.1", 0);
    serving_ = std::thread([this] { service_->Serve(); });
    for (int i = 0; i < workers; ++i) AddWorker("w" + std::to_string(i));
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
    // Wait until the server answers.
    for (int i = 0; i < 200 && !client_->Get("/healthz"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ~BoardStack() {
    stop_ = true;
    for (auto& t : workers_) t.join();
    service_->Stop();
    serving_.join();
  }

  void AddWorker(const std::string& name, int claimIdleMs = 30000) {
    board::WorkerOptions w;
    w.redis = options_.redis;
    w.consumer = name;
    w.blockMs = 100;
    w.claimIdleMs = claimIdleMs;
    workers_.emplace_back([this, w] {
      board::VerifyWorker worker(w, *verifier_);
      worker.Run(stop_);
    });
  }

  int port() const { return port_; }
  testing_support::RedisServer& redis() { return redis_; }
  httplib::Client& http() { return *client_; }
  board::RedisEndpoint endpoint() const { return options_.redis; }

  // POSTs a body; the status and parsed reply (null when not JSON).
  std::pair<int, nlohmann::json> Post(const std::string& body) {
    auto r = client_->Post("/v1/runs", body, "application/json");
    if (!r) return {0, nullptr};
    return {r->status, nlohmann::json::parse(r->body, nullptr, false)};
  }
  std::pair<int, nlohmann::json> Get(const std::string& path) {
    auto r = client_->Get(path.c_str());
    if (!r) return {0, nullptr};
    return {r->status, nlohmann::json::parse(r->body, nullptr, false)};
  }
  // Polls a submission until it is no longer pending (or `seconds` pass).
  std::pair<int, nlohmann::json> Verdict(const std::string& board, const std::string& id, int seconds = 10) {
    std::pair<int, nlohmann::json> r;
    for (int i = 0; i < seconds * 100; ++i) {
      r = Get("/v1/boards/" + board + "/submissions/" + id);
      if (r.first != 200 || r.second.value("state", "") != "pending") return r;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return r;
  }

 private:
  testing_support::RedisServer redis_;
  std::unique_ptr<board::RunVerifier> verifier_;
  board::ServiceOptions options_;
  std::unique_ptr<board::BoardService> service_;
  int port_ = -1;
  std::thread serving_;
  std::atomic<bool> stop_{false};
  std::vector<std::thread> workers_;
  std::unique_ptr<httplib::Client> client_;
};

}  // namespace board_test
