// Replays of a window session: taps arrive at whatever step the display's clock gives
// them, and the played-back run still matches step for step; watching in the window ends
// on a tap and leaves the game as it was.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>

#include "session/ReplaySession.h"
#include "automation/Bot.h"
#include "automation/Script.h"
#include "automation/ScriptPlayer.h"
#include "session/SessionDriver.h"
#include "window/WindowRunner.h"
#include "engine/core/Trace.h"
#include "engine/sdl/SdlTestKit.h"
#include "game/gameplay/Constants.h"
#include "game/menus/StartUIController.h"
#include "game/replay/RunRecorder.h"
#include "game/state/TimeManager.h"
#include "services/PrefsStore.h"
#include "support/SessionFixture.h"

namespace {

using Clock = std::chrono::steady_clock;

// Sends one half of a key tap, so the caller decides how long the key stays down.
void PushKey(Uint32 type, SDL_Keycode key) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

// Cuts one run out of a trace, from its run-start line to its first death line, both included.
// Without a run-start the result is empty; without a death it reaches to the end of the trace.
std::vector<std::string> RunLines(const std::vector<std::string>& lines) {
  std::vector<std::string> run;
  bool in = false;
  for (const std::string& l : lines) {
    if (l.find(" music ") != std::string::npos) continue;  // the launch's, not the run's
    if (l.find(" run-start ") != std::string::npos) in = true;
    if (in) run.push_back(l);
    // Comes after the push so that the death line, with its time and details, is compared as well.
    if (in && l.find(" death ") != std::string::npos) break;
  }
  return run;
}

class WindowReplay : public testing_support::SessionFixture {
 protected:
  brinewick::WindowOptions Offscreen() {
    brinewick::WindowOptions options;
    options.renderer = "software";
    options.vsync = false;
    options.width = 270;
    options.height = 480;
    return options;
  }
  // Into the game, and one run of the bot's: a replay to watch.
  void PlayABotRun() {
    LaunchIntoGame(4);
    brinewick::SessionDriver driver(*session, 1.0 / 60.0);
    AddBot(driver);
    driver.SetRunLimit(1);
    ASSERT_EQ(driver.Run(60 * 600), brinewick::SessionDriver::Stop::Runs);
    ASSERT_TRUE(engine().System<replay::RunRecorder>().lastRun());
  }
};

TEST_F(WindowReplay, APacedWindowRunWithRealKeyTapsPlaysAgainStepForStep) {
  Launch(2);
  test::ScopedEnv driverEnv("SDL_VIDEODRIVER", "offscreen");
  eng::TraceCapture trace;
  replay::RunRecorder& recorder = engine().System<replay::RunRecorder>();
  brinewick::SessionDriver driver(*session, 1.0 / 60.0);
  AddScript(driver, *brinewick::ParseScript("2 press PlayButton\n").script);

  brinewick::WindowOptions options = Offscreen();
  options.step = [&driver] { driver.Run(1); };
  const auto start = Clock::now();
  Clock::time_point nextTap = start + std::chrono::milliseconds(2600);
  bool down = false;
  options.shouldQuit = [&](brinewick::Session&) {
    const auto now = Clock::now();
    if (recorder.inRun() && now >= nextTap) {
      // A press and, a moment later, its release: the window's own key path.
      PushKey(down ? SDL_KEYUP : SDL_KEYDOWN, SDLK_SPACE);
      nextTap = now + std::chrono::milliseconds(down ? 430 : 40);
      down = !down;
    }
    return recorder.runFinished() || now - start > std::chrono::seconds(40);
  };
  ASSERT_EQ(brinewick::RunWindow(*session, options), 0);
  ASSERT_TRUE(recorder.lastRun()) << "the run did not end in time";
  const replay::Replay recorded = *recorder.lastRun();
  EXPECT_GE(recorded.taps.size(), 1u);

  const std::vector<std::string> windowRun = RunLines(trace.Lines());
  eng::TraceCapture played;
  brinewick::ReplaySession play(recorded);
  ASSERT_TRUE(play.Boot());
  while (play.phase() != brinewick::ReplaySession::Phase::Done) play.Step();
  EXPECT_TRUE(play.reproduced());
  EXPECT_EQ(RunLines(played.Lines()), windowRun);
}

TEST_F(WindowReplay, WatchingEndsOnATapAndTheGameIsAsItWas) {
  test::ScopedEnv driverEnv("SDL_VIDEODRIVER", "offscreen");
  ASSERT_NO_FATAL_FAILURE(PlayABotRun());
  replay::RunRecorder& recorder = engine().System<replay::RunRecorder>();
  ASSERT_GT(recorder.lastRun()->deathStep, 120u) << "a run long enough to stop inside";
  const std::string prefs = session->platform().prefs->ToJson().dump();
  const int64_t frames = engine().time().frameCount;

  eng::TraceCapture game;
  eng::TraceSinks replayLines;
  eng::TraceCapture trace(replayLines);
  recorder.RequestWatch(*recorder.lastRun());
  brinewick::WindowOptions options = Offscreen();
  options.quitAfterReplay = true;
  options.replayTrace = &replayLines;
  const auto start = Clock::now();
  bool tapped = false;
  options.shouldQuit = [&](brinewick::Session&) {
    if (!tapped && Clock::now() - start > std::chrono::milliseconds(600)) {
      tapped = true;
      PushKey(SDL_KEYDOWN, SDLK_SPACE);  // a key tap is never the banner's
    }
    return Clock::now() - start > std::chrono::seconds(30);
  };
  ASSERT_EQ(brinewick::RunWindow(*session, options), 0);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(10)) << "the tap did not end the replay";
  EXPECT_EQ(trace.Events("run-start").size(), 1u) << "the replay's run played";
  EXPECT_TRUE(trace.Events("death").empty()) << "it ran to its end instead of stopping at the tap";
  EXPECT_EQ(engine().time().frameCount, frames) << "the game stood still while the replay played";
  EXPECT_EQ(session->platform().prefs->ToJson().dump(), prefs);
  EXPECT_EQ(&eng::Engine::Current(), &engine());
  EXPECT_TRUE(game.Events("run-start").empty()) << "the replay's lines reached the game's trace";
}

// The replay's session is a world of its own: its fresh time service, whose gift is
// ready, says nothing to the game it was watched from.
TEST_F(WindowReplay, WatchingAReplayLeavesAClaimedGiftCountingDown) {
  test::ScopedEnv driverEnv("SDL_VIDEODRIVER", "offscreen");
  ASSERT_NO_FATAL_FAILURE(PlayABotRun());
  replay::RunRecorder& recorder = engine().System<replay::RunRecorder>();
  StartUIController& ui = *engine().FindObjectOfType<StartUIController>();
  ui.GiftClaimed(true);  // the gift's chest claimed: four hours to the next
  Frames(1);
  ASSERT_FALSE(ui.giftReady());
  const int coins = sp().TotalCoins();

  recorder.RequestWatch(*recorder.lastRun());
  brinewick::WindowOptions options = Offscreen();
  options.quitAfterReplay = true;
  const auto start = Clock::now();
  bool tapped = false;
  options.shouldQuit = [&](brinewick::Session&) {
    if (!tapped && Clock::now() - start > std::chrono::milliseconds(1500)) {
      tapped = true;
      PushKey(SDL_KEYDOWN, SDLK_SPACE);  // back to the game, its time service long up
    }
    return Clock::now() - start > std::chrono::seconds(30);
  };
  ASSERT_EQ(brinewick::RunWindow(*session, options), 0);
  Frames(30);
  EXPECT_FALSE(ui.giftReady()) << "the replay's time service reached the game";
  EXPECT_GT(ZT::TimeManager::Instance()->FireTimeWithTimeInterval(14400, Constants::kTMLocalFreeGiftKey), 14000);
  EXPECT_EQ(sp().TotalCoins(), coins);
}

}  // namespace
