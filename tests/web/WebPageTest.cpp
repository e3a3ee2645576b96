// The browser build in real headless Chromium, on a page this test serves on loopback
// (without cross-origin isolation, as most servers are): what the page shows at
// 1280x800 and at a run's end, the bot's runs in the page verified by the native
// --verify, the canvas at the device's pixel ratio, saves that survive a reload, and a
// board that serves the page at /play, takes its runs (again after a refusal for now)
// and verifies them with its native worker; share and the rewarded video after a run.
// Skipped when build/web has not been made (make web), or puppeteer-core (build/npm) or
// Chromium is missing.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BoardStack.h"
#include "GameVerifier.h"
#include "engine/core/SafeFile.h"
#include "support/ChildProcess.h"
#include "support/LoopbackPorts.h"
#include "support/RunBrinewick.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
const fs::path kSource = BRINEWICK_SOURCE_DIR;

std::string MissingPart() {
  if (!fs::exists(kSource / "build/web/index.wasm")) return "build/web is absent (make web builds it)";
  if (!fs::exists(kSource / "build/npm/node_modules/puppeteer-core")) return "puppeteer-core is absent (make web installs it)";
  if (!fs::exists("/usr/bin/chromium")) return "/usr/bin/chromium is absent";
  if (std::system("command -v node >/dev/null 2>&1") != 0) return "node is absent";
  return "";
}

bool Accepts(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(uint16_t(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return ok;
}

// build/web on a loopback port of its own, as a plain file server (no isolation headers).
class PageServer {
 public:
  explicit PageServer(const fs::path& log) : port_(testing_support::UnusedLoopbackPort(SOCK_STREAM)) {
    server_.Start({"python3", (kSource / "scripts/web-serve").string(), "--no-isolation", std::to_string(port_),
                   (kSource / "build/web").string()}, log.string());
    while (!Accepts(port_) && server_.Running()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::string Url(const std::string& query) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/index.html" + query;
  }

 private:
  int port_;
  testing_support::ChildProcess server_;
};

// The page's console lines: each URL in turn in one browser profile, until lines with
// each of its waits (comma-separated) have come (web/test/page-run.mjs).
std::vector<std::string> PageLines(const std::string& size, const std::vector<std::string>& urlsAndWaits,
                                   int& status) {
  std::istringstream wh(size);
  std::string w, h, scale;
  std::getline(wh, w, 'x');
  std::getline(wh, h, '@');
  std::getline(wh, scale);
  std::string cmd = "BRINEWICK_NPM_DIR='" + (kSource / "build/npm").string() + "' node '" +
                    (kSource / "web/test/page-run.mjs").string() + "' " + w + " " + h + " " +
                    (scale.empty() ? "1" : scale);
  for (const std::string& a : urlsAndWaits) cmd += " '" + a + "'";
  cmd += " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 65536> buf{};
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  status = WEXITSTATUS(pclose(p));
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string LineStarting(const std::vector<std::string>& lines, const std::string& prefix) {
  for (const std::string& l : lines)
    if (l.rfind(prefix, 0) == 0) return l.substr(prefix.size());
  return "";
}

int Count(const std::vector<std::string>& lines, const std::string& part) {
  int n = 0;
  for (const std::string& l : lines) n += l.find(part) != std::string::npos;
  return n;
}

std::string DecodeBase64(const std::string& text) {
  std::string out;
  uint32_t acc = 0;
  int bits = 0;
  for (char c : text) {
    int v = c >= 'A' && c <= 'Z' ? c - 'A' : c >= 'a' && c <= 'z' ? c - 'a' + 26 : c >= '0' && c <= '9' ? c - '0' + 52
          : c == '+' ? 62 : c == '/' ? 63 : -1;
    if (v < 0) continue;
    acc = acc << 6 | uint32_t(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += char((acc >> bits) & 0xFF);
    }
  }
  return out;
}

// Shares of a screenshot's pixels, in a rectangle of it, that are of a kind.
struct Picture {
  SDL_Surface* image = nullptr;
  explicit Picture(const fs::path& png) {
    if (SDL_Surface* loaded = IMG_Load(png.c_str())) {
      image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(loaded);
    }
  }
  ~Picture() { SDL_FreeSurface(image); }
  template <class Kind>
  double Share(int x0, int y0, int x1, int y1, Kind kind) const {
    long hits = 0, all = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x, ++all) {
        const Uint8* p = static_cast<const Uint8*>(image->pixels) + y * image->pitch + 4 * x;
        hits += kind(p[0], p[1], p[2]);
      }
    return all ? double(hits) / double(all) : 0;
  }
};

bool Water(int r, int g, int b) { return b > r + 40 && b > g + 10; }
bool Green(int r, int g, int b) { return g > r + 60 && g > b + 40; }
bool White(int r, int g, int b) { return r > 225 && g > 225 && b > 225; }
bool Cover(int r, int g, int b) { return std::abs(r - 0x0b) < 6 && std::abs(g - 0x2a) < 6 && std::abs(b - 0x3a) < 6; }

class WebPage : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = MissingPart();
    if (!missing.empty()) GTEST_SKIP() << missing;
  }
  testing_support::TempFolder temp_{"web-page"};
};

// The start screen at a desktop's 1280x800, with no isolation: the pool across the
// whole window, the title and the play button where the layout puts them, the loading
// cover gone.
TEST_F(WebPage, TheStartScreenFillsA1280x800WindowWithoutIsolation) {
  PageServer server(temp_.path() / "server.log");
  const fs::path shot = temp_.path() / "start.png";
  int status = -1;
  const std::vector<std::string> lines =
      PageLines("1280x800", {server.Url("?seed=3&trace=1"), " play-enabled", "shot:" + shot.string(), "-"}, status);
  ASSERT_EQ(status, 0) << (lines.empty() ? "" : lines.back());
  EXPECT_EQ(LineStarting(lines, "brinewick-isolated "), "0");
  EXPECT_EQ(LineStarting(lines, "brinewick-canvas "), "1280x800");
  const Picture start(shot);
  ASSERT_TRUE(start.image && start.image->w == 1280 && start.image->h == 800);
  EXPECT_GT(start.Share(0, 60, 200, 800, Water), 0.95) << "the left of a wide window is pool";
  EXPECT_GT(start.Share(1080, 60, 1280, 800, Water), 0.95) << "and so is the right";
  EXPECT_GT(start.Share(580, 450, 700, 570, Green), 0.6) << "the play button";
  EXPECT_GT(start.Share(490, 270, 790, 325, White), 0.2) << "the title";
  EXPECT_EQ(start.Share(0, 0, 1280, 800, Cover), 0) << "the loading cover is down";
}

// The bot's runs in a page without isolation: the end screen shows the run's score and
// the page's replay verifies natively.
TEST_F(WebPage, TheBotsRunsInThePageEndOnTheirScreenAndVerifyNatively) {
  PageServer server(temp_.path() / "server.log");
  const fs::path shot = temp_.path() / "end.png";
  int status = -1;
  const std::vector<std::string> lines = PageLines(
      "1280x800", {server.Url("?seed=7&bot=1&runs=2"), "brinewick-settled", "shot:" + shot.string(), "-"}, status);
  ASSERT_EQ(status, 0) << lines.size() << " console lines; last: " << (lines.empty() ? "" : lines.back());
  EXPECT_EQ(LineStarting(lines, "brinewick-isolated "), "0");
  ASSERT_EQ(Count(lines, " end-screen score="), 2);
  const Picture end(shot);
  ASSERT_TRUE(end.image);
  EXPECT_GT(end.Share(580, 450, 700, 570, Green), 0.6) << "the play-again button";
  EXPECT_GT(end.Share(585, 148, 695, 176, White), 0.2) << "the SCORE label";
  EXPECT_EQ(end.Share(0, 0, 1280, 800, Cover), 0);
  EXPECT_EQ(Count(lines, " run-start n=1 "), 1);
  EXPECT_EQ(Count(lines, " run-start n=2 "), 1);
  EXPECT_EQ(LineStarting(lines, "brinewick-bot-done "), "runs=2");

  const std::string replay = DecodeBase64(LineStarting(lines, "brinewick-replay "));
  ASSERT_GT(replay.size(), 16u);
  const fs::path file = temp_.path() / "browser.bwr";
  std::string why;
  ASSERT_TRUE(eng::SafeFile::Replace(file, replay, why)) << why;
  auto [code, out] = testing_support::RunBrinewick("--verify " + file.string());
  EXPECT_EQ(code, 0) << out;
  EXPECT_NE(out.find("verified: score"), std::string::npos) << out;
  // Same sources, same simulation: the native build takes the page's run as its own.
  EXPECT_EQ(out.find("it may not play the same"), std::string::npos) << out;
}

// After the bot's run the page is the player's: on a phone's screen the share button
// puts the message on the clipboard (headless Chromium has no share sheet), and the
// coins panel's video plays the built-in video card to its end (15 s) and pays.
TEST_F(WebPage, ThePagesShareAndRewardedVideoWorkAfterARun) {
  PageServer server(temp_.path() / "server.log");
  int status = -1;
  const std::vector<std::string> lines = PageLines(
      "390x844@2", {server.Url("?seed=7&bot=1&runs=1"), "brinewick-settled", "tap:234,689",
                    " share text=,brinewick-shared clipboard", "tap:265,40", " panel-open name=coins", "tap:195,500",
                    " video-end , coins total="}, status);
  ASSERT_EQ(status, 0) << (lines.empty() ? "" : lines.back());
  EXPECT_EQ(Count(lines, " press target=ShareButton"), 1);
  EXPECT_EQ(Count(lines, " video-start from=coins"), 1);
  EXPECT_EQ(Count(lines, " video-end viewed=1"), 1);
  int before = -1, after = -1;
  bool watched = false;
  for (const std::string& l : lines) {
    watched |= l.find(" video-end viewed=1") != std::string::npos;
    if (size_t at = l.find(" coins total="); at != std::string::npos) (watched ? after : before) = std::stoi(l.substr(at + 13));
  }
  EXPECT_GE(before, 0);
  EXPECT_EQ(after, before + 50) << "the video's coins";
}

TEST_F(WebPage, TheCanvasFillsTheViewportAtTheDevicePixelRatio) {
  PageServer server(temp_.path() / "server.log");
  for (const char* size : {"390x844@3", "1280x800@1"}) {
    int status = -1;
    const std::vector<std::string> lines = PageLines(size, {server.Url("?seed=3"), "brinewick-canvas"}, status);
    ASSERT_EQ(status, 0) << size;
    std::istringstream wh(size);
    int w = 0, h = 0, scale = 0;
    char x, at;
    wh >> w >> x >> h >> at >> scale;
    EXPECT_EQ(LineStarting(lines, "brinewick-canvas "), std::to_string(w * scale) + "x" + std::to_string(h * scale))
        << size;
  }
}

// The page is left the moment the run's end is reported: what that run saved (its best)
// is in IndexedDB already, since the report waits for the save's copy there.
TEST_F(WebPage, WhatARunSavedSurvivesAReloadRightAfterItsReport) {
  PageServer server(temp_.path() / "server.log");
  int status = -1;
  const std::vector<std::string> lines =
      PageLines("390x844", {server.Url("?seed=7&bot=1&runs=1"), " end-screen ",
                            server.Url("?seed=7&bot=1&runs=1"), " end-screen "}, status);
  ASSERT_EQ(status, 0) << (lines.empty() ? "" : lines.back());
  EXPECT_EQ(Count(lines, " launch session=1 first=1"), 1);
  EXPECT_EQ(Count(lines, " launch session=2 first=0"), 1);
  std::vector<std::string> ends;
  for (const std::string& l : lines)
    if (l.find(" end-screen ") != std::string::npos) ends.push_back(l.substr(l.find(" end-screen ")));
  ASSERT_EQ(ends.size(), 2u);
  // The same seed plays the same run: the second launch knows it as its best already.
  EXPECT_NE(ends[0].find(" new-best=1"), std::string::npos) << ends[0];
  EXPECT_EQ(ends[1], ends[0].substr(0, ends[0].find(" new-best=")) + " new-best=0") << ends[1];
}

TEST_F(WebPage, ATouchTapStartsARunAndTurnsTheCharacter) {
  PageServer server(temp_.path() / "server.log");
  int status = -1;
  // A phone's screen: touch only. The play button is at the middle of the start screen.
  const std::vector<std::string> lines =
      PageLines("390x844@3", {server.Url("?seed=3&trace=1"), " play-enabled", "tap:195,500", " run-start ",
                              "tap:100,300", " cause=tap"}, status);
  ASSERT_EQ(status, 0) << (lines.empty() ? "" : lines.back());
  EXPECT_EQ(Count(lines, " press target=PlayButton"), 1);
  EXPECT_GE(Count(lines, " turn dir="), 1);
}

TEST_F(WebPage, TheBoardServesThePageAtPlay) {
  board::ServiceOptions options;
  options.playDir = (kSource / "build/web").string();
  board_test::BoardStack board(0, options);
  auto wasm = board.http().Get("/play/index.wasm", {{"Accept-Encoding", "gzip"}});
  ASSERT_TRUE(wasm);
  EXPECT_EQ(wasm->status, 200);
  EXPECT_EQ(wasm->get_header_value("Content-Type"), "application/wasm");
  EXPECT_EQ(wasm->get_header_value("Cross-Origin-Embedder-Policy"), "require-corp");
  EXPECT_EQ(wasm->get_header_value("Content-Encoding"), "gzip");
  EXPECT_EQ(wasm->body.size(), fs::file_size(kSource / "build/web/index.wasm"));  // as unpacked
  auto bare = board.http().Get("/play");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->status, 302);

}

// A run played in the page goes to the board that serves it, which verifies it with its
// native worker and ranks it; the page takes its trusted time from the same board.
TEST_F(WebPage, ARunPlayedAtPlayIsVerifiedByTheBoardsNativeWorker) {
  board::ServiceOptions options;
  options.playDir = (kSource / "build/web").string();
  board_test::BoardStack board(1, options, false, std::make_unique<board::GameVerifier>());
  const std::string play = "http://127.0.0.1:" + std::to_string(board.port()) + "/play/index.html";
  int status = -1;
  const std::vector<std::string> lines =
      PageLines("390x844", {play + "?seed=7&bot=1&runs=1", "brinewick-settled", play + "?seed=3&trace=1",
                            " time-ready "}, status);
  ASSERT_EQ(status, 0) << (lines.empty() ? "" : lines.back());
  EXPECT_EQ(LineStarting(lines, "brinewick-settled "), "board-queue=0") << "sent, not left queued";
  const std::string end = LineStarting(lines, "brinewick-replay ");
  ASSERT_FALSE(end.empty());
  int score = -1;
  for (const std::string& l : lines)
    if (size_t at = l.find(" end-screen score="); at != std::string::npos) score = std::stoi(l.substr(at + 18));
  ASSERT_GT(score, 0) << "a first run's score beats the best it started from";

  nlohmann::json top;
  for (int i = 0; i < 3000 && (top["entries"].empty() || top["entries"][0]["score"] != score); ++i) {
    top = board.Get("/v1/boards/score/top?n=10").second;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(top["entries"].size(), 1u) << top.dump();
  EXPECT_EQ(top["entries"][0]["score"], score) << top.dump();
  EXPECT_EQ(top["players"], 1);
  // The page's second launch asked the board's /v1/time, not the device alone.
  bool fromBoard = false;
  for (const std::string& l : lines) fromBoard |= l.find(" time-ready delta=") != std::string::npos && l.find("source=ntp") != std::string::npos;
  EXPECT_TRUE(fromBoard);
}

// The page's queue outlasts a board that cannot take the run: the first send gets a
// 503 (Redis away), the run stays queued in IndexedDB, and the retry after the back-off
// reaches the board once it is back.
TEST_F(WebPage, APageRunTheBoardRefusedForNowIsSentAgainAfterTheBackOff) {
  board::ServiceOptions options;
  options.playDir = (kSource / "build/web").string();
  board_test::BoardStack board(1, options, false, std::make_unique<board::GameVerifier>());
  board.redis().Stop();
  int status = -1;
  std::vector<std::string> lines;
  std::thread page([&] {
    lines = PageLines("390x844", {"http://127.0.0.1:" + std::to_string(board.port()) + "/play/index.html?seed=7&bot=1&runs=1",
                                  "brinewick-settled"}, status);
  });
  bool refused = false;
  for (int i = 0; i < 600 && !refused; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    auto metrics = board.http().Get("/metrics");
    refused = metrics && metrics->body.find(R"(requests_total{route="submit",status="503"})") != std::string::npos;
  }
  board.redis().Start();
  page.join();
  ASSERT_TRUE(refused) << "the page never tried while the board was away";
  ASSERT_EQ(status, 0) << (lines.empty() ? "" : lines.back());
  EXPECT_EQ(LineStarting(lines, "brinewick-settled "), "board-queue=0");
  nlohmann::json top;
  for (int i = 0; i < 3000 && top["entries"].empty(); ++i) {
    top = board.Get("/v1/boards/score/top?n=10").second;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(top["entries"].size(), 1u) << top.dump();
}

}  // namespace
