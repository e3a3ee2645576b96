#include "BoardService.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

#include "BoardPage.h"
#include "PlayPages.h"
#include "BoardStore.h"
#include "SubmitRequest.h"
#include "engine/core/Log.h"

namespace board {
namespace {

using nlohmann::json;

void SendJson(httplib::Response& res, int status, const json& body) {
  res.status = status;
  // Names are checked on the way in; should Redis hold bad bytes anyway, they show as U+FFFD.
  res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

void Error(httplib::Response& res, int status, const std::string& reason) { SendJson(res, status, {{"error", reason}}); }

json EntryJson(const BoardEntry& e) {
  return {{"rank", e.rank}, {"player", e.player}, {"name", e.name}, {"score", e.score}, {"at", e.unixMs}};
}

// The route label of a path, for metrics (paths carry ids that must not become labels).
std::string RouteOf(const std::string& path) {
  if (path == "/v1/runs") return "submit";
  if (path.rfind("/v1/boards/", 0) == 0) {
    if (path.find("/top") != std::string::npos) return "top";
    if (path.find("/around/") != std::string::npos) return "around";
    if (path.find("/players/") != std::string::npos) return "player";
    if (path.find("/submissions/") != std::string::npos) return "submission";
  }
  if (path == "/v1/boards") return "boards";
  if (path == "/healthz") return "healthz";
  if (path == "/metrics") return "metrics";
  if (path == "/") return "page";
  return "other";
}

int IntParam(const httplib::Request& req, const char* key, int def, int lo, int hi) {
  if (!req.has_param(key)) return def;
  const std::string text = req.get_param_value(key);
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0') return def;
  return int(std::clamp<long>(v, lo, hi));
}

bool IsPlayerId(const std::string& text) {
  if (text.size() != 64) return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

BoardService::BoardService(ServiceOptions options, RunInspector& inspector)
    : options_(std::move(options)), inspector_(inspector), pool_(options_.redis), server_(std::make_unique<httplib::Server>()) {
  const int threads = std::max(2, options_.threads);
  server_->new_task_queue = [threads] { return new httplib::ThreadPool(size_t(threads)); };
  // Replies are small and written in parts: without this, Nagle holds them 40 ms.
  server_->set_tcp_nodelay(true);
  server_->set_payload_max_length(options_.maxBodyBytes);
  server_->set_read_timeout(options_.timeoutSeconds);
  server_->set_write_timeout(options_.timeoutSeconds);
  // Short: an idle kept connection also holds a stopping server back this long.
  server_->set_keep_alive_timeout(std::min(2, options_.timeoutSeconds));
  server_->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    metrics_.CountRequest(RouteOf(req.path), res.status);
    if (res.status == 413) metrics_.CountRejection("too-large");
  });
  Routes();
  if (!options_.playDir.empty() && !MountPlay(*server_, options_.playDir))
    eng::Log::Warning("board: --play " + options_.playDir + " holds no index.html (make web); no /play");
}

BoardService::~BoardService() { Stop(); }

int BoardService::Bind(const std::string& host, int port) {
  if (port == 0) return server_->bind_to_any_port(host);
  return server_->bind_to_port(host, port) ? port : -1;
}

void BoardService::Serve() { server_->listen_after_bind(); }

void BoardService::Stop() {
  if (server_) server_->stop();
}

bool BoardService::KnownBoard(const std::string& board) const {
  return std::find(options_.boards.begin(), options_.boards.end(), board) != options_.boards.end();
}

void BoardService::Routes() {
  // Every handler runs timed; a Redis that does not answer is a 503, never a crash.
  auto timed = [this](std::string route, auto body) {
    return [this, route, body](const httplib::Request& req, httplib::Response& res) {
      const auto start = std::chrono::steady_clock::now();
      try {
        body(req, res);
      } catch (const RedisError& e) {
        eng::Log::Warning(std::string("board: ") + e.what());
        Error(res, 503, "board store unavailable");
      } catch (const std::exception& e) {
        eng::Log::Error(std::string("board: ") + route + ": " + e.what());
        Error(res, 500, "internal error");
      }
      metrics_.ObserveLatency(route, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    };
  };
  auto reject = [this](httplib::Response& res, int status, const std::string& word, const std::string& reason) {
    metrics_.CountRejection(word);
    Error(res, status, reason);
  };

  // The order is the cheap refusals first: an address over its limit costs one counter, and
  // a player's own limit counts only runs signed by that player, so nobody can spend it
  // for them.
  server_->Post("/v1/runs", timed("submit", [this, reject](const httplib::Request& req, httplib::Response& res) {
    auto redis = pool_.Borrow();
    auto limited = [&] {
      res.set_header("Retry-After", std::to_string(options_.rateWindowSeconds));
      reject(res, 429, "rate-limited", "too many submissions, try again later");
    };
    if (!UnderRateLimit(*redis, "a", req.remote_addr, options_.ratePerAddress, options_.rateWindowSeconds))
      return limited();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(req.body.data());
    auto decoded = DecodeSubmitRequest(std::span(bytes, req.body.size()));
    if (auto* error = std::get_if<DecodeError>(&decoded)) return reject(res, error->status, "malformed", error->reason);
    SubmitRequest& run = std::get<SubmitRequest>(decoded);
    if (!KnownBoard(run.board)) return reject(res, 404, "unknown-board", "no board named " + run.board);
    if (!HasValidSignature(run)) return reject(res, 401, "bad-signature", "signature does not match the player's key");
    const VerifyResult head = inspector_.Inspect(run.replay);
    if (head.outcome != VerifyOutcome::Reproduced)
      return reject(res, 422, OutcomeName(head.outcome), head.reason);
    if (!UnderRateLimit(*redis, "p", run.player, options_.ratePerPlayer, options_.rateWindowSeconds))
      return limited();
    const std::string id = Enqueue(*redis, run.board, run.player, run.name, run.replay);
    SendJson(res, 202, {{"submission", id}, {"board", run.board}, {"state", "pending"},
                        {"status", "/v1/boards/" + run.board + "/submissions/" + id}});
  }));

  server_->Get("/v1/boards", timed("boards", [this](const httplib::Request&, httplib::Response& res) {
    SendJson(res, 200, {{"boards", options_.boards}, {"build", inspector_.BuildVersion()}});
  }));

  server_->Get(R"(/v1/boards/([^/]+)/top)", timed("top", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string board = req.matches[1];
    if (!KnownBoard(board)) return Error(res, 404, "no board named " + board);
    auto redis = pool_.Borrow();
    json entries = json::array();
    for (const auto& e : Top(*redis, board, IntParam(req, "n", 10, 1, 100))) entries.push_back(EntryJson(e));
    SendJson(res, 200, {{"board", board}, {"entries", entries}});
  }));

  server_->Get(R"(/v1/boards/([^/]+)/around/([^/]+))",
               timed("around", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string board = req.matches[1], player = req.matches[2];
    if (!KnownBoard(board)) return Error(res, 404, "no board named " + board);
    if (!IsPlayerId(player)) return Error(res, 400, "player must be 64 lowercase hex digits");
    auto redis = pool_.Borrow();
    auto around = Around(*redis, board, player, IntParam(req, "radius", 5, 0, 25));
    if (around.empty()) return Error(res, 404, "player has no verified run on " + board);
    json entries = json::array();
    for (const auto& e : around) entries.push_back(EntryJson(e));
    SendJson(res, 200, {{"board", board}, {"player", player}, {"entries", entries}});
  }));

  server_->Get(R"(/v1/boards/([^/]+)/players/([^/]+))",
               timed("player", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string board = req.matches[1], player = req.matches[2];
    if (!KnownBoard(board)) return Error(res, 404, "no board named " + board);
    if (!IsPlayerId(player)) return Error(res, 400, "player must be 64 lowercase hex digits");
    auto redis = pool_.Borrow();
    auto best = Best(*redis, board, player);
    if (!best) return Error(res, 404, "player has no verified run on " + board);
    SendJson(res, 200, EntryJson(*best));
  }));

  server_->Get(R"(/v1/boards/([^/]+)/submissions/([0-9]+-[0-9]+))",
               timed("submission", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string board = req.matches[1], id = req.matches[2];
    if (!KnownBoard(board)) return Error(res, 404, "no board named " + board);
    auto redis = pool_.Borrow();
    auto state = Submission(*redis, board, id);
    if (!state) return Error(res, 404, "no submission " + id + " on " + board);
    json body = {{"submission", id}, {"board", board}, {"state", state->state}};
    if (state->state == "verified") body["score"] = state->score;
    if (state->state == "rejected") body["reason"] = state->reason;
    SendJson(res, state->state == "rejected" ? 422 : 200, body);
  }));

  server_->Get("/healthz", [this](const httplib::Request&, httplib::Response& res) {
    try {
      auto redis = pool_.Borrow();
      const bool up = redis->Command({"PING"}).str == "PONG";
      SendJson(res, up ? 200 : 503, {{"status", up ? "ok" : "redis not ready"}, {"build", inspector_.BuildVersion()}});
    } catch (const RedisError&) {
      SendJson(res, 503, {{"status", "redis unreachable"}, {"build", inspector_.BuildVersion()}});
    }
  });

  server_->Get("/metrics", [this](const httplib::Request&, httplib::Response& res) {
    res.set_content(RenderMetrics(), "text/plain; version=0.0.4");
  });

  server_->Get("/", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Content-Security-Policy", "default-src 'self'; style-src 'unsafe-inline'; script-src 'unsafe-inline'");
    res.set_content(std::string(kBoardPageHtml), "text/html; charset=utf-8");
  });
}

std::string BoardService::RenderMetrics() {
  std::string out = metrics_.Render();
  // The workers' verdicts and throughput are shared in Redis: every server reports the same.
  try {
    auto redis = pool_.Borrow();
    std::string verdicts =
        "# HELP brinewick_board_verifications_total Verdicts of the workers, by board and outcome.\n"
        "# TYPE brinewick_board_verifications_total counter\n";
    std::string rejections =
        "# HELP brinewick_board_rejections_total Runs that did not reproduce, by board and reason.\n"
        "# TYPE brinewick_board_rejections_total counter\n";
    for (const auto& board : options_.boards) {
      long long verified = 0, rejected = 0;
      for (const auto& [field, n] : Stats(*redis, board)) {
        if (field == "verified") verified = n;
        if (field.rfind("rejected:", 0) == 0) {
          rejected += n;
          rejections += "brinewick_board_rejections_total{board=\"" + board + "\",reason=\"" + field.substr(9) +
                        "\"} " + std::to_string(n) + "\n";
        }
      }
      verdicts += "brinewick_board_verifications_total{board=\"" + board + "\",outcome=\"verified\"} " +
                  std::to_string(verified) + "\n";
      verdicts += "brinewick_board_verifications_total{board=\"" + board + "\",outcome=\"rejected\"} " +
                  std::to_string(rejected) + "\n";
    }
    Reply pending = redis->Command({"XLEN", kStreamKey});
    out += verdicts + rejections;
    out += "# HELP brinewick_board_worker_runs_total Runs verified by each worker.\n"
           "# TYPE brinewick_board_worker_runs_total counter\n"
           "# HELP brinewick_board_worker_busy_seconds_total Time each worker spent verifying.\n"
           "# TYPE brinewick_board_worker_busy_seconds_total counter\n";
    for (const Reply& worker : redis->Command({"SMEMBERS", "bw:workers"}).elements) {
      std::vector<Reply> r = redis->Pipeline({{"HGET", "bw:worker:" + worker.str, "verified"},
                                              {"HGET", "bw:worker:" + worker.str, "busy-us"}});
      char busy[64];
      std::snprintf(busy, sizeof busy, "%.6f", std::strtod(r[1].str.c_str(), nullptr) / 1e6);
      out += "brinewick_board_worker_runs_total{worker=\"" + worker.str + "\"} " +
             (r[0].str.empty() ? "0" : r[0].str) + "\n";
      out += "brinewick_board_worker_busy_seconds_total{worker=\"" + worker.str + "\"} " + busy + "\n";
    }
    out += "# HELP brinewick_board_queue_length Submissions waiting in the stream.\n";
    out += "# TYPE brinewick_board_queue_length gauge\n";
    out += "brinewick_board_queue_length " + std::to_string(pending.integer) + "\n";
  } catch (const RedisError&) {
    out += "# redis unreachable: worker verdicts left out\n";
  }
  return out;
}

}  // namespace board
