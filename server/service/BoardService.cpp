/*
 * Answers the board's HTTP requests, with Redis holding the runs and rankings. HttpFront passes a
 * request to Handle, which wraps Route and turns exceptions into 503 or 500; Route picks the work
 * by the path's segments, and Observe counts the finished request under the label RouteOf gives
 * it. Submit checks a posted run step by step, queues it and answers before a verdict exists, so
 * the sender polls the submission's path for the result. Code that needs Redis borrows a
 * connection from pool_, and a kept top list is answered without one.
 */
#include "BoardService.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "BoardPage.h"
#include "PlayPages.h"
#include "BoardStore.h"
#include "HttpFront.h"
#include "JsonReply.h"
#include "SubmitRequest.h"
#include "engine/core/Log.h"
#include "replay/Daily.h"
#include "signing/Utf8.h"

namespace board {
namespace {

using nlohmann::json;

// A negative character means none is recorded; the field is then left out, so readers must treat
// it as optional.
json EntryJson(const BoardEntry& e) {
  json out = {{"rank", e.rank}, {"player", e.player}, {"name", e.name}, {"score", e.score}, {"at", e.unixMs}};
  if (e.character >= 0) out["character"] = e.character;
  return out;
}

// The trusted time for the browser build, which has no NTP: never cached, with a Date
// header for clients that read only that.
HttpResponse TimeNow() {
  const auto now = std::chrono::system_clock::now();
  // The header and the body come from this one reading of the clock, the header in whole seconds
  // and the body in milliseconds.
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm utc{};
  // gmtime_r fills a local tm; gmtime would share one static buffer between the request threads.
  gmtime_r(&seconds, &utc);
  // An HTTP date needs English names, while strftime would take them from the process locale.
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char date[40];
  std::snprintf(date, sizeof date, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[utc.tm_wday], utc.tm_mday,
                kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  return {200, "application/json", json({{"now", ms}}).dump(), {{"Cache-Control", "no-store"}, {"Date", date}}};
}

// "/v1/boards/b/top" as {"v1", "boards", "b", "top"}.
std::vector<std::string> Segments(const std::string& path) {
  // A trailing slash leaves an empty last segment, so "/v1/boards/b/top/" has five and matches no
  // four-segment route. "/" gives one empty segment and an empty path gives none.
  std::vector<std::string> out;
  size_t start = 1;
  while (start <= path.size()) {
    const size_t slash = std::min(path.find('/', start), path.size());
    out.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return out;
}

// The route label of a path, for metrics (paths carry ids that must not become labels).
std::string RouteOf(const HttpRequest& req) {
  // Route dispatches on these labels too, so changing one changes which handler runs, not just the
  // metrics. The segment counts checked here are also what lets Route index the segments.
  const std::vector<std::string> s = Segments(req.path);
  if (req.path == "/v1/runs") return "submit";
  if (req.path == "/v1/boards") return "boards";
  if (s.size() >= 2 && s.size() <= 3 && s[0] == "v1" && s[1] == "daily") return "daily";
  if (s.size() == 6 && s[0] == "v1" && s[1] == "boards" && s[3] == "players" && s[5] == "replay") return "replay";
  if (s.size() >= 4 && s[0] == "v1" && s[1] == "boards") {
    if (s[3] == "top" && s.size() == 4) return "top";
    if (s[3] == "around" && s.size() == 5) return "around";
    if (s[3] == "players" && s.size() == 5) return "player";
    if (s[3] == "players" && s.size() == 4) return "players";
    if (s[3] == "submissions" && s.size() == 5) return "submission";
  }
  if (req.path == "/healthz" || req.path == "/readyz") return "healthz";
  if (req.path == "/livez") return "livez";
  if (req.path == "/v1/time") return "time";
  if (req.path == "/metrics") return "metrics";
  if (req.path == "/") return "page";
  return "other";
}

// A query value with %XX and '+' undone; bad escapes stay as they are.
std::string Unescaped(const std::string& text) {
  std::string out;
  // "a%20b+c" becomes "a b c", while "100%" and "%zz" come out unchanged. The result may hold any
  // byte, so the caller checks its UTF-8.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && std::isxdigit((unsigned char)text[i + 1]) &&
               std::isxdigit((unsigned char)text[i + 2])) {
      // Both characters are known to be hex digits here, so stoi cannot throw.
      out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// A missing, empty or partly numeric value gives `def`, but a whole number out of range moves to
// the nearest end: with 10, 1 and 100, "n=12x" gives 10 and "n=500" gives 100. strtol returns its
// limit on overflow, which is then clamped the same way.
int IntParam(const HttpRequest& req, const char* key, int def, int lo, int hi) {
  std::string text;
  if (!req.Param(key, &text)) return def;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0') return def;
  return int(std::clamp<long>(v, lo, hi));
}

bool IsPlayerId(const std::string& text) {
  // Only lowercase hex passes, so one player has one spelling, as Redis keys compare byte by byte.
  if (text.size() != 64) return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// <ms>-<seq>, or <ms>-<seq>-<shard>: digits in two or three groups.
bool IsSubmissionId(const std::string& text) {
  // Refusing a dash at either end makes text[i - 1] below valid and, with the check for doubled
  // dashes, leaves no group empty: "1700-0" and "1700-0-3" pass, "1700--0" does not.
  if (text.empty() || text.size() > 64 || text.front() == '-' || text.back() == '-') return false;
  int dashes = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '-') {
      if (text[i - 1] == '-') return false;
      ++dashes;
    } else if (!(text[i] >= '0' && text[i] <= '9')) {
      return false;
    }
  }
  return dashes == 1 || dashes == 2;
}

// application/json, whatever its parameters (charset).
bool IsJson(const std::string& contentType) {
  // Without a ';' find gives npos and substr keeps the whole text. "Application/JSON ;
  // charset=utf-8" is cut, loses its trailing blank, is lowered and matches.
  std::string type = contentType.substr(0, contentType.find(';'));
  type.erase(type.find_last_not_of(" \t") + 1);
  std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return type == "application/json";
}

}  // namespace

BoardService::BoardService(ServiceOptions options, RunInspector& inspector)
    : options_(std::move(options)), inspector_(inspector), pool_(options_.redis), topCache_(options_.topCacheMs) {
  // options_ is declared before pool_ and topCache_, so it is filled when they are built from it.
  // The parameter has been moved from and must not be read here.
  HttpFrontOptions front = options_.http;
  front.threads = std::max(2, options_.threads);
  front.maxBodyBytes = options_.maxBodyBytes;
  // Both callbacks hold `this`, so the service must stay at one address and outlive the front's
  // work; the header deletes copying.
  front_ = std::make_unique<HttpFront>(
      front, [this](const HttpRequest& req) { return Handle(req); },
      [this](const HttpRequest& req, int status, double seconds) { Observe(req, status, seconds); });
  if (!options_.playDir.empty()) {
    play_ = std::make_unique<PlayPages>(options_.playDir);
    // A null play_ is how the other methods know that no browser build is served: Route skips it
    // and the page is built without the link.
    if (!play_->ok()) {
      eng::Log::Warning("board: --play " + options_.playDir + " holds no index.html (make web); no /play");
      play_.reset();
    }
  }
}

// The front calls back into this object, so it is told to stop before the members those calls use
// are destroyed.
BoardService::~BoardService() { Stop(); }

int BoardService::Bind(const std::string& host, int port, std::string* why) { return front_->Bind(host, port, why); }

void BoardService::Serve() { front_->Serve(); }

void BoardService::Stop() {
  if (front_) front_->Stop();
}

// A day's board is known once its seed is; the others are named at start.
bool BoardService::KnownBoard(Redis& redis, const std::string& board) {
  // SeedOf is called without `draw`, so merely asking for a day's board never creates its seed. A
  // name that parses as a day's board is judged by the seed alone, even if it is also in the list.
  if (std::optional<std::string> day = replay::DayOfBoard(board)) return SeedOf(redis, *day).has_value();
  return std::find(options_.boards.begin(), options_.boards.end(), board) != options_.boards.end();
}

void BoardService::Observe(const HttpRequest& req, int status, double seconds) {
  const std::string route = RouteOf(req);
  metrics_.CountRequest(route, status);
  metrics_.ObserveLatency(route, seconds);
  if (status == 413) metrics_.CountRejection("too-large");
  // One line in `accessLogEvery`: address, method, route (never the path's ids or a body).
  const int every = options_.accessLogEvery;
  // fetch_add returns the count before adding, so with 100 the first request is logged, then the
  // 101st and so on. With logging off the counter is not touched.
  if (every > 0 && accessCount_.fetch_add(1) % every == 0) {
    char ms[32];
    std::snprintf(ms, sizeof ms, "%.2f", seconds * 1000);
    eng::Log::Info("access " + req.address + " " + req.method + " " + route + " " + std::to_string(status) + " " + ms +
                   " ms");
  }
}

HttpResponse BoardService::Handle(const HttpRequest& req) {
  // A Redis that does not answer is a 503, never a crash.
  try {
    // The RedisError handler stands first so that a store failure gives 503 and not the general
    // 500. For either, the exception's text goes to the log and the client sees a fixed message.
    return Route(req);
  } catch (const RedisError& e) {
    eng::Log::Warning(std::string("board: ") + e.what());
    return Error(503, "board store unavailable");
  } catch (const std::exception& e) {
    eng::Log::Error("board: " + RouteOf(req) + ": " + e.what());
    return Error(500, "internal error");
  }
}

HttpResponse BoardService::Route(const HttpRequest& req) {
  const std::vector<std::string> s = Segments(req.path);
  // This path is settled before the GET check below, as it is the one path that takes a POST. Any
  // other method on any other path gets 405, even where the path does not exist.
  if (req.path == "/v1/runs") return req.method == "POST" ? Submit(req) : Error(405, "POST a run here");
  if (req.method != "GET") return Error(405, "only GET here");
  // The browser build is asked before the routes below; an empty answer means the path is not its
  // own and the search goes on.
  if (play_)
    if (std::optional<HttpResponse> page = play_->Serve(req)) return *page;
  if (req.path == "/v1/boards") return Json(200, {{"boards", options_.boards}, {"build", inspector_.BuildVersion()}});
  if (RouteOf(req) == "daily") {
    // Without a day in the path, today is taken from NowMs, so the configured clock offset moves
    // it.
    const std::string day = s.size() == 3 ? s[2] : replay::DayOf(NowMs() / 1000);
    return replay::IsDayText(day) ? Daily(day) : Error(404, "no such day");
  }
  if (req.path == "/healthz" || req.path == "/readyz") return Health();
  if (req.path == "/livez") return Json(200, {{"status", "alive"}});
  if (req.path == "/v1/time") return TimeNow();
  if (req.path == "/metrics") return {200, "text/plain; version=0.0.4", RenderMetrics(), {}};
  if (req.path == "/")
    return {200, "text/html; charset=utf-8", BoardPageHtml(play_ != nullptr),
            {{"Content-Security-Policy", "default-src 'self'; style-src 'unsafe-inline'; script-src 'unsafe-inline'"}}};
  // From here s[2] and s[3] exist. s[4] is read further down only by routes for which RouteOf
  // demanded at least five segments; "top" and "players", which have four, return before that.
  if (s.size() < 4 || s[0] != "v1" || s[1] != "boards") return Error(404, "no such page");
  const std::string& board = s[2];
  const std::string route = RouteOf(req);
  if (route == "other") return Error(404, "no such page");
  // Only a known board's answer is ever kept: a kept one needs no Redis at all.
  const int n = IntParam(req, "n", 10, 1, 100);
  if (route == "top")
    if (auto kept = topCache_.Find(board, n)) return {200, "application/json", *kept, {}};
  auto redis = pool_.Borrow();
  // This must stay ahead of Keep below: the cache hit above skips the check, so a kept answer has
  // to come from a board that passed it.
  if (!KnownBoard(*redis, board)) return Error(404, "no board named " + board);
  if (route == "top") {
    json entries = json::array();
    for (const auto& e : Top(*redis, board, n)) entries.push_back(EntryJson(e));
    HttpResponse res = Json(200, {{"board", board}, {"players", PlayerCount(*redis, board)}, {"entries", entries}});
    // The finished JSON text is kept, not the entries, so a hit costs neither Redis nor
    // serializing.
    topCache_.Keep(board, n, res.body);
    return res;
  }
  if (route == "players") {
    std::string raw;
    if (!req.Param("name", &raw)) return Error(400, "give ?name= to find players by name");
    const std::string name = Unescaped(raw);
    // The length is measured after unescaping and in bytes, so a name in a script of three-byte
    // characters may have at most 32 of them.
    if (name.empty() || name.size() > 96 || !svc::IsValidUtf8(name)) return Error(400, "name must be 1 to 96 bytes of UTF-8");
    json entries = json::array();
    for (const auto& e : FindByName(*redis, board, name, IntParam(req, "n", 10, 1, 50))) entries.push_back(EntryJson(e));
    return Json(200, {{"board", board}, {"players", PlayerCount(*redis, board)}, {"entries", entries}});
  }
  const std::string& key = s[4];
  if (route == "replay") {
    if (!IsPlayerId(key)) return Error(400, "player must be 64 lowercase hex digits");
    return PublishedRun(*redis, board, key);
  }
  if (route == "submission") {
    // A malformed id gets the same 404 as an unknown one and never becomes part of a Redis key.
    if (!IsSubmissionId(key)) return Error(404, "no submission " + key + " on " + board);
    auto state = Submission(*redis, board, key);
    if (!state) return Error(404, "no submission " + key + " on " + board);
    json body = {{"submission", key}, {"board", board}, {"state", state->state}};
    if (state->state == "verified") body["score"] = state->score;
    if (state->state == "rejected") body["reason"] = state->reason;
    // The status follows the verdict: pending and verified answer 200, rejected 422. The score and
    // the reason appear only in the state they belong to.
    return Json(state->state == "rejected" ? 422 : 200, body);
  }
  if (!IsPlayerId(key)) return Error(400, "player must be 64 lowercase hex digits");
  if (route == "around") {
    auto around = Around(*redis, board, key, IntParam(req, "radius", 5, 0, 25));
    // Empty means the player has no place on the board; otherwise the list holds at least the
    // player, even with radius 0.
    if (around.empty()) return Error(404, "player has no verified run on " + board);
    json entries = json::array();
    for (const auto& e : around) entries.push_back(EntryJson(e));
    return Json(200, {{"board", board}, {"player", key}, {"entries", entries}});
  }
  auto best = Best(*redis, board, key);
  if (!best) return Error(404, "player has no verified run on " + board);
  return Json(200, EntryJson(*best));
}

// The order is the cheap refusals first: an address over its limit costs one counter, and
// a player's own limit counts only runs signed by that player, so nobody can spend it
// for them.
HttpResponse BoardService::Submit(const HttpRequest& req) {
  // Refusals go through here so that each is counted under its word; a plain Error would leave it
  // out of the metrics.
  auto reject = [this](int status, const std::string& word, const std::string& reason) {
    metrics_.CountRejection(word);
    return Error(status, reason);
  };
  if (!IsJson(req.contentType)) return reject(415, "content-type", "send the run as application/json");
  auto redis = pool_.Borrow();
  auto limited = [&] {
    HttpResponse res = reject(429, "rate-limited", "too many submissions, try again later");
    res.headers.emplace_back("Retry-After", std::to_string(options_.rateWindowSeconds));
    return res;
  };
  // Counted before decoding, so malformed bodies use up the address's allowance as well. A wrong
  // content type was refused above and costs nothing.
  if (!UnderRateLimit(*redis, "a", req.address, options_.ratePerAddress, options_.rateWindowSeconds)) return limited();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(req.body.data());
  auto decoded = DecodeSubmitRequest(std::span(bytes, req.body.size()));
  if (auto* error = std::get_if<DecodeError>(&decoded)) return reject(error->status, "malformed", error->reason);
  // A reference into `decoded`, which must therefore live until the end of the method.
  SubmitRequest& run = std::get<SubmitRequest>(decoded);
  if (!KnownBoard(*redis, run.board)) return reject(404, "unknown-board", "no board named " + run.board);
  // From here on run.player is proven to have signed the run, which the player's limit further
  // down depends on.
  if (!HasValidSignature(run)) return reject(401, "bad-signature", "signature does not match the player's key");
  const VerifyResult head = inspector_.Inspect(run.replay);
  if (head.outcome != VerifyOutcome::Reproduced) return reject(422, OutcomeName(head.outcome), head.reason);
  if (std::string why = inspector_.ClaimProblem(run.replay, run.player); !why.empty())
    return reject(422, "another-player", why);
  // `word` is declared first because the call that fills `why` writes to it. It is the metrics'
  // label and `why` the text for the client.
  if (std::string word, why = DailySubmitProblem(*redis, run.board, run.replay, &word); !why.empty())
    return reject(422, word, why);
  // Runs refused by the checks above never reach this counter, so they do not use up the player's
  // allowance.
  if (!UnderRateLimit(*redis, "p", run.player, options_.ratePerPlayer, options_.rateWindowSeconds)) return limited();
  // The fingerprint is what SubmitRun recognizes a repeated run by: it yields the first submission
  // for the same player and Taken for another.
  const Submitted sent =
      SubmitRun(*redis, run.board, run.player, run.storedName, run.replay, inspector_.Fingerprint(run.replay, run.player),
                options_.streamShards);
  if (sent.kind == Submitted::Kind::Taken) return reject(409, "taken", "this run was already sent by another player");
  std::string state = "pending";
  // A repeated run may have been judged already, so its present state is looked up; a new one is
  // pending by definition.
  if (sent.kind == Submitted::Kind::Again)
    if (auto known = Submission(*redis, run.board, sent.id)) state = known->state;
  return Json(sent.kind == Submitted::Kind::Again ? 200 : 202,
              {{"submission", sent.id}, {"board", run.board}, {"state", state},
               {"status", "/v1/boards/" + run.board + "/submissions/" + sent.id}});
}

// A PING is answered by a replica, a demoted primary and a cluster node that only
// redirects: ready means a write and its read back went through where writes go.
HttpResponse BoardService::Health() {
  try {
    auto redis = pool_.Borrow();
    // The process id keeps servers on one host from overwriting each other's value between the
    // write and the read.
    const std::string key = "bw:health:" + std::to_string(::getpid());
    // The number changes with each check, so a value left by the previous one does not pass for
    // this write. The key itself expires after a minute.
    const std::string value = std::to_string(healthChecks_.fetch_add(1));
    std::vector<Reply> r = redis->Pipeline({{"SET", key, value, "PX", "60000"}, {"GET", key}});
    const bool up = r[0].str == "OK" && r[1].str == value;
    const std::string why = up ? "ok" : r[0].IsError() ? "redis refuses writes: " + r[0].str : "redis not ready";
    return Json(up ? 200 : 503, {{"status", why}, {"build", inspector_.BuildVersion()}});
  } catch (const RedisError&) {
    // Caught here and not in Handle, so the answer keeps the build version and the same JSON shape
    // as the others.
    return Json(503, {{"status", "redis unreachable"}, {"build", inspector_.BuildVersion()}});
  }
}

std::string BoardService::RenderMetrics() {
  // This server's own counters come first, so they are still reported when Redis fails below.
  std::string out = metrics_.Render();
  // The workers' verdicts and throughput are shared in Redis: every server reports the same.
  try {
    auto redis = pool_.Borrow();
    // The format wants a metric's lines together, so the two metrics are gathered in separate
    // texts while one loop walks the boards.
    std::string verdicts =
        "# HELP brinewick_board_verifications_total Verdicts of the workers, by board and outcome.\n"
        "# TYPE brinewick_board_verifications_total counter\n";
    std::string rejections =
        "# HELP brinewick_board_rejections_total Runs that did not reproduce, by board and reason.\n"
        "# TYPE brinewick_board_rejections_total counter\n";
    // Today's board beside the named ones, once its day has begun on the board.
    std::vector<std::string> boards = options_.boards;
    const std::string today = replay::DayOf(NowMs() / 1000);
    // Asked without `draw`: a metrics scrape must not start the day.
    if (SeedOf(*redis, today)) boards.push_back(replay::DailyBoardName(today));
    for (const auto& board : boards) {
      long long verified = 0, rejected = 0;
      for (const auto& [field, n] : Stats(*redis, board)) {
        if (field == "verified") verified = n;
        if (field.rfind("rejected:", 0) == 0) {
          // The total is the sum over the reasons: "rejected:copied" at 2 and one other reason at
          // 3 give 5. substr(9) below drops the prefix "rejected:", which is nine characters long.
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
    long long queued = 0;
    // Shards is read from Redis and not from the options, so streams filled by servers set to more
    // shards are counted too.
    for (int k = 0; k < Shards(*redis); ++k) queued += redis->Command({"XLEN", StreamKey(k)}).integer;
    out += verdicts + rejections;
    out += "# HELP brinewick_board_worker_runs_total Runs verified by each worker.\n"
           "# TYPE brinewick_board_worker_runs_total counter\n"
           "# HELP brinewick_board_worker_busy_seconds_total Time each worker spent verifying.\n"
           "# TYPE brinewick_board_worker_busy_seconds_total counter\n";
    for (const Reply& worker : redis->Command({"SMEMBERS", "bw:workers"}).elements) {
      std::vector<Reply> r = redis->Pipeline({{"HGET", "bw:worker:" + worker.str, "verified"},
                                              {"HGET", "bw:worker:" + worker.str, "busy-us"}});
      // The set of workers has no expiry of its own, so a name whose counters are gone is removed
      // here, during the scrape.
      if (r[0].IsNil()) {
        redis->Command({"SREM", "bw:workers", worker.str});  // retired: its counters expired
        continue;
      }
      char busy[64];
      // The counter is in microseconds and the metric in seconds: 2500000 becomes 2.500000.
      std::snprintf(busy, sizeof busy, "%.6f", std::strtod(r[1].str.c_str(), nullptr) / 1e6);
      out += "brinewick_board_worker_runs_total{worker=\"" + worker.str + "\"} " +
             (r[0].str.empty() ? "0" : r[0].str) + "\n";
      out += "brinewick_board_worker_busy_seconds_total{worker=\"" + worker.str + "\"} " + busy + "\n";
    }
    out += "# HELP brinewick_board_queue_length Submissions waiting in the stream.\n";
    out += "# TYPE brinewick_board_queue_length gauge\n";
    out += "brinewick_board_queue_length " + std::to_string(queued) + "\n";
  } catch (const RedisError&) {
    // A line starting with # and neither HELP nor TYPE is a comment in this format, so the output
    // still parses.
    out += "# redis unreachable: worker verdicts left out\n";
  }
  return out;
}

}  // namespace board
