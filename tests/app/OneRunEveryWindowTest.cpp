// A run is a function of its seed, start state and taps, not of the window: the same
// script gives the same trace, step for step, at every shape the game allows.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <thread>

#include "support/LoopbackUdpServer.h"
#include "support/RunBrinewick.h"
#include "support/TempFolder.h"

namespace {

std::string Session(const std::string& size, const std::string& script, const std::string& more = {}) {
  testing_support::TempFolder dir("one-run");
  auto [rc, out] = testing_support::RunBrinewick("--headless --data-dir " + dir.path().string() + " --seed 5 --script " +
                                                     script + " --seconds 40 --trace - --set window.size=" + size + more,
                                                 false);
  EXPECT_EQ(rc, 0) << size;
  return out;
}

TEST(OneRunEveryWindow, TheSameTapsGiveTheSameRunAtEveryShape) {
  testing_support::TempFolder dir("one-run-script");
  const std::string script = (dir.path() / "taps.txt").string();
  std::ofstream(script) << "3 press PlayButton\n5 tap\n6.5 tap\n8 tap\n9.2 tap\n";
  const std::string portrait = Session("1080x1920", script);
  ASSERT_NE(portrait.find(" spawn "), std::string::npos);
  ASSERT_NE(portrait.find(" death "), std::string::npos);
  for (const char* size : {"1920x1080", "1000x1000", "2400x400", "320x320"})
    EXPECT_EQ(Session(size, script), portrait) << size;
}

TEST(OneRunEveryWindow, TheBotPlaysTheSameRunsAtEveryShape) {
  testing_support::TempFolder dir("one-run-bot");
  auto bot = [&](const std::string& size) {
    auto [rc, out] = testing_support::RunBrinewick("--headless --data-dir " + (dir.path() / size).string() +
                                                       " --seed 9 --bot --runs 5 --trace - --set window.size=" + size,
                                                   false);
    EXPECT_EQ(rc, 0) << size;
    return out;
  };
  const std::string portrait = bot("1080x1920");
  for (const char* size : {"1920x1080", "2400x400"}) EXPECT_EQ(bot(size), portrait) << size;
}

// No time server is asked headless unless one is given: the session is the same twice.
TEST(OneRunEveryWindow, HeadlessAsksNoTimeServerByDefault) {
  auto run = [] {
    testing_support::TempFolder dir("no-ntp");
    const std::string cmd = std::string(BRINEWICK_EXE) + " --headless --seconds 2 --seed 3 --trace - --data-dir " +
                            dir.path().string() + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
    return out;
  };
  const std::string first = run();
  EXPECT_NE(first.find("0.017 time-ready delta=0 source=device"), std::string::npos) << first;
  EXPECT_EQ(run(), first);
}

// A time server asked for headless answers in the frame that asked, however slow it is:
// a slow answer and a quick one give the same session.
TEST(OneRunEveryWindow, AHeadlessTimeAnswerLandsInTheFrameThatAsked) {
  auto session = [](int delayMs) {
    test::LoopbackUdpServer server([delayMs](const test::LoopbackUdpServer::Bytes&) {
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      test::LoopbackUdpServer::Bytes b(48, 0);
      b[0] = 0x24;  // version 4, server
      b[1] = 2;
      const uint32_t ntp = uint32_t(1900000000LL + 2208988800LL);
      for (int i = 0; i < 4; ++i) b[40 + i] = uint8_t(ntp >> (24 - 8 * i));
      return b;
    });
    testing_support::TempFolder dir("ntp-frame");
    auto [rc, out] = testing_support::RunBrinewick("--headless --seconds 2 --seed 3 --trace - --set time.ntp-servers=" +
                                                       server.HostPort() + " --data-dir " + dir.path().string(),
                                                   false);
    EXPECT_EQ(rc, 0);
    // the delta is the server's clock less the device's, which runs on meanwhile
    return std::regex_replace(out, std::regex("delta=-?[0-9]+"), "delta=D");
  };
  const std::string quick = session(0);
  EXPECT_NE(quick.find("0.017 time-ready"), std::string::npos) << quick;
  EXPECT_NE(quick.find("source=ntp"), std::string::npos) << quick;
  EXPECT_EQ(session(120), quick);
}

}  // namespace
