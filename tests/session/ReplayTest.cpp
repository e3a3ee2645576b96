#include "session/ReplaySession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "automation/Bot.h"
#include "automation/Script.h"
#include "automation/ScriptPlayer.h"
#include "session/SessionDriver.h"
#include "engine/core/Trace.h"
#include "game/replay/ReplayFiles.h"
#include "replay/ReplayFormat.h"
#include "game/replay/RunRecorder.h"
#include "support/SessionFixture.h"

namespace {

using brinewick::ReplaySession;
using brinewick::SessionDriver;

// Each run's lines, time stamps included, from its run-start to its death. The music is
// the launch's (it starts a second after it, whatever the run), not the run's.
std::vector<std::vector<std::string>> RunsIn(const std::vector<std::string>& lines) {
  std::vector<std::vector<std::string>> runs;
  bool in = false;
  for (const std::string& line : lines) {
    if (line.find(" music ") != std::string::npos) continue;
    if (line.find(" run-start ") != std::string::npos) {
      runs.emplace_back();
      in = true;
    }
    if (in) runs.back().push_back(line);
    if (line.find(" death ") != std::string::npos) in = false;
  }
  return runs;
}

std::vector<std::string> Played(const replay::Replay& r) {
  eng::TraceCapture trace;
  ReplaySession play(r);
  EXPECT_TRUE(play.Boot());
  while (play.phase() != ReplaySession::Phase::Done) play.Step();
  EXPECT_TRUE(play.reproduced()) << "score " << play.score() << " for " << r.score;
  std::vector<std::vector<std::string>> runs = RunsIn(trace.Lines());
  return runs.size() == 1 ? runs.front() : std::vector<std::string>{"(" + std::to_string(runs.size()) + " runs)"};
}

class ReplayTest : public testing_support::SessionFixture {
 public:
  using SessionFixture::Frames;
  std::vector<replay::Replay> recorded;

  void Record() {
    engine().System<replay::RunRecorder>().onRunFinished = [this](const replay::Replay& r) { recorded.push_back(r); };
  }
  void Bot(int runs) {
    SessionDriver driver(*session, 1.0 / 60.0);
    AddBot(driver);
    driver.SetRunLimit(runs);
    ASSERT_EQ(driver.Run(60 * 600), SessionDriver::Stop::Runs);
  }
  void Script(const std::string& text) {
    auto parsed = brinewick::ParseScript(text);
    ASSERT_TRUE(parsed.script) << parsed.error;
    for (auto& a : parsed.script->actions) a.time += engine().time().realtimeSinceStartup;
    SessionDriver driver(*session, 1.0 / 60.0);
    AddScript(driver, *parsed.script);
    driver.Run(int64_t(parsed.script->actions.back().time * 60) + 60);
  }
  // Plays every recorded run again and compares it line for line with the recording.
  void ExpectReplaysMatch(const std::vector<std::string>& lines, const std::string& label) {
    std::vector<std::vector<std::string>> runs = RunsIn(lines);
    ASSERT_EQ(runs.size(), recorded.size()) << label;
    for (size_t i = 0; i < runs.size(); ++i) {
      replay::DecodeResult decoded = replay::DecodeReplay(replay::EncodeReplay(recorded[i]));
      ASSERT_TRUE(decoded.replay) << decoded.error;
      EXPECT_EQ(Played(*decoded.replay), runs[i]) << label << ", run " << i + 1;
    }
  }
};

TEST_F(ReplayTest, BotRunsOfManySeedsPlayAgainStepForStep) {
  for (uint32_t seed : {1u, 2u, 3u, 7u, 42u, 1234u, 99999u, 4000000000u}) {
    recorded.clear();
    eng::TraceCapture trace;
    LaunchIntoGame(seed);
    Record();
    Bot(3);
    ExpectReplaysMatch(trace.Lines(), "seed " + std::to_string(seed));
  }
}

TEST_F(ReplayTest, RunsAfterMenuVisitsAndWithAPausePlayAgain) {
  struct Case {
    const char* name;
    std::function<void(ReplayTest&)> between;  // after a first run, before the second
    bool pauseInRun;
    std::vector<const char*> shows = {};  // lines that prove the visit happened
  };
  const Case cases[] = {
      {"shop, settings and coins",
       [](ReplayTest& t) {
         t.Script("2 press SkinsButton\n3.5 press ShopCloseButton\n4.5 press SettingsButton\n"
                  "5.5 press SettingsCloseButton\n6.5 press CoinsButton\n7.5 press CoinsCloseButton\n");
       },
       false,
       {"press target=SkinsButton", "press target=SettingsButton", "press target=CoinsButton"}},
      {"a long wait on the end screen", [](ReplayTest& t) { t.Frames(60 * 37 + 7); }, false},
      // Its coins still fly while the next run starts.
      {"the gift claimed just before", [](ReplayTest& t) { t.Script("1.5 press GiftButton\n"); }, false,
       {"press target=GiftButton"}},
      {"a pause in the run", [](ReplayTest&) {}, true},
  };
  for (const Case& c : cases) {
    recorded.clear();
    eng::TraceCapture trace;
    LaunchIntoGame(17);
    Record();
    Bot(1);
    c.between(*this);
    for (const char* shown : c.shows)
      EXPECT_TRUE(std::ranges::any_of(trace.Lines(), [&](const std::string& l) { return l.find(shown) != std::string::npos; }))
          << c.name << ": " << shown;
    if (c.pauseInRun) {
      // Two seconds into the next run the game goes to the background for a while.
      SessionDriver driver(*session, 1.0 / 60.0);
      AddBot(driver);
      replay::RunRecorder& recorder = engine().System<replay::RunRecorder>();
      for (int i = 0; i < 60 * 60 && !(recorder.inRun() && recorder.nextStep() > 120); ++i) driver.Run(1);
      ASSERT_TRUE(recorder.inRun());
      engine().SetApplicationPaused(true);
      engine().time().realtimeSinceStartup += 4.25;
      engine().SetApplicationPaused(false);
    }
    Bot(2);
    if (c.pauseInRun) {
      ASSERT_EQ(recorded.size(), 3u);
      EXPECT_EQ(recorded[1].pauses.size(), 1u);
    }
    ExpectReplaysMatch(trace.Lines(), c.name);
  }
}

}  // namespace
