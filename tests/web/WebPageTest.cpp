// The browser build in real headless Chromium, on a page this test serves on loopback:
// the bot's runs in the page verify with the native --verify, the canvas fills the
// viewport at the device's pixel ratio, and a board serves the page at /play. Skipped when build/web has not been made
// (make web), or puppeteer-core (build/npm) or Chromium is missing.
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

// build/web on a loopback port of its own, with the headers the page needs.
class PageServer {
 public:
  explicit PageServer(const fs::path& log) : port_(testing_support::UnusedLoopbackPort(SOCK_STREAM)) {
    server_.Start({"python3", (kSource / "scripts/web-serve").string(), std::to_string(port_),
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

class WebPage : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = MissingPart();
    if (!missing.empty()) GTEST_SKIP() << missing;
  }
  testing_support::TempFolder temp_{"web-page"};
};

TEST_F(WebPage, TheBotsRunsInThePageVerifyNatively) {
  PageServer server(temp_.path() / "server.log");
  int status = -1;
  const std::vector<std::string> lines =
      PageLines("390x844", {server.Url("?seed=7&bot=1&runs=2"), "brinewick-bot-done"}, status);
  ASSERT_EQ(status, 0) << lines.size() << " console lines; last: " << (lines.empty() ? "" : lines.back());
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

TEST_F(WebPage, WhatARunSavedSurvivesAReload) {
  PageServer server(temp_.path() / "server.log");
  int status = -1;
  // The first launch plays a run and saves; the page again in the same browser is the
  // second launch of the same player, with the run's coins.
  const std::vector<std::string> lines = PageLines(
      "390x844", {server.Url("?seed=7&bot=1&runs=1"), "brinewick-bot-done,brinewick-saved ok",
                  server.Url("?seed=8&bot=1&runs=1"), " launch "}, status);
  ASSERT_EQ(status, 0) << (lines.empty() ? "" : lines.back());
  EXPECT_EQ(Count(lines, " launch session=1 first=1"), 1);
  EXPECT_EQ(Count(lines, " launch session=2 first=0"), 1);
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

  int status = -1;
  const std::string url = "http://127.0.0.1:" + std::to_string(board.port()) + "/play/index.html?seed=5&bot=1&runs=1";
  const std::vector<std::string> lines = PageLines("390x844", {url, "brinewick-bot-done"}, status);
  ASSERT_EQ(status, 0) << (lines.empty() ? "" : lines.back());
  EXPECT_EQ(LineStarting(lines, "brinewick-bot-done "), "runs=1");
}

}  // namespace
