/*
 * Plays a short timed script through a session driver and checks that a pause and a resume reach
 * the components, hold the engine's frame count still and leave the driver's own clock running. A
 * probe component records the callbacks and a trace capture holds what was logged. The start
 * values are read before the driver runs, because the checks are differences from them.
 */
#include "session/SessionDriver.h"

#include <gtest/gtest.h>

#include "automation/Bot.h"
#include "automation/Script.h"
#include "automation/ScriptPlayer.h"
#include "engine/core/Trace.h"
#include "support/SessionFixture.h"

namespace {

// Notes every pause and resume the engine hands to components.
class PauseRecorder : public eng::Component {
 public:
  std::vector<bool> calls;
  void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

class SessionDriverTest : public testing_support::SessionFixture {};

TEST_F(SessionDriverTest, PauseAndResumeReachTheGameAndStopTheFramesBetween) {
  LaunchIntoGame();
  eng::GameObject* probe = engine().CreateObject("PauseProbe");
  // The recorder is read after the run, so its object has to survive any scene load on the way.
  engine().DontDestroyOnLoad(probe);
  auto* recorder = probe->AddComponent<PauseRecorder>();
  Frames(1);
  double start = engine().time().realtimeSinceStartup;
  int64_t framesBefore = engine().time().frameCount;

  auto script = brinewick::ParseScript("0.5 pause\n0.5 pause\n1.5 resume\n2 quit\n9 tap\n");
  ASSERT_TRUE(script.script) << script.error;
  // The script's times are session times: shift them to now.
  for (auto& a : script.script->actions) a.time += start;

  eng::TraceCapture trace;
  brinewick::SessionDriver driver(*session, 1.0 / 60.0);
  const brinewick::ScriptPlayer& player = AddScript(driver, *script.script);
  EXPECT_EQ(driver.Run(1000), brinewick::SessionDriver::Stop::Quit);

  EXPECT_EQ(recorder->calls, (std::vector<bool>{true, false})) << "the second pause changes nothing";
  EXPECT_EQ(trace.Events("pause").size(), 1u);
  EXPECT_EQ(trace.Events("resume").size(), 1u);
  EXPECT_NEAR(driver.sessionSeconds() - start, 2.0, 1e-6);
  // Two session seconds at 60 frames each make 120 driver frames. The second from 0.5 to 1.5 is
  // paused, so the engine steps only 120 - 60 = 60 of them.
  EXPECT_EQ(driver.framesRun(), 120);
  EXPECT_EQ(engine().time().frameCount - framesBefore, 60) << "no frame steps while paused";
  // The tap at 9 lies beyond the quit at 2 and is the one action left over.
  EXPECT_EQ(player.pending(), 1u);

  // The game reacts to the pause as on a phone going to the background: its reminders.
  const auto& lines = trace.Lines();
  // Searching from the first pause line on keeps a notification scheduled earlier from passing the
  // check.
  auto pauseAt = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find(" pause") != std::string::npos;
  });
  ASSERT_NE(pauseAt, lines.end());
  EXPECT_TRUE(std::any_of(pauseAt, lines.end(), [](const std::string& l) {
    return l.find(" notification-scheduled ") != std::string::npos;
  })) << "the game's OnApplicationPause did not run";
}

}  // namespace
