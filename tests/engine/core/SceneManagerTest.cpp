/*
 * Checks how scenes replace one another. Builders registered by name create the objects, a
 * background load can be held just short of activation, and objects marked to survive are carried
 * over when the old scene goes. Unknown names are refused with a log line.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "support/Recorder.h"

using testing_support::CallLog;
using testing_support::Recorder;

namespace {

constexpr double kDt = 1.0 / 60.0;

TEST(SceneManager, HeldBackgroundLoadReportsNinetyPercentAndKeepsSurvivors) {
  CallLog log;  // outlives the engine, whose shutdown still reports
  eng::Engine engine;
  engine.scenes().Register("Boot", [&](eng::Scene& s) {
    eng::GameObject* keeper = s.CreateObject("Keeper");
    keeper->AddComponent<Recorder>(&log);
    s.engine().DontDestroyOnLoad(keeper);
    s.CreateObject("BootOnly")->AddComponent<Recorder>(&log);
  });
  engine.scenes().Register("Game", [&](eng::Scene& s) { s.CreateObject("Field")->AddComponent<Recorder>(&log); });

  engine.scenes().LoadSceneNow("Boot");
  // The false holds back activation: the load advances to 0.9 and waits there while "Boot" stays
  // active.
  auto op = engine.scenes().LoadSceneAsync("Game", false);
  ASSERT_TRUE(op);
  for (int i = 0; i < 10; ++i) engine.Step(kDt);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(engine.scenes().activeScene()->name(), "Boot");
  EXPECT_EQ(engine.Find("Field"), nullptr);

  log.calls.clear();
  // Setting the flag changes nothing by itself; the next step does the switch.
  op->allowSceneActivation = true;
  engine.Step(kDt);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(engine.scenes().activeScene()->name(), "Game");
  EXPECT_NE(engine.Find("Keeper"), nullptr) << "survivor kept";
  EXPECT_EQ(engine.Find("BootOnly"), nullptr);
  // Drops Update and LateUpdate lines, leaving the switch itself. The old scene is torn down
  // before the new one wakes.
  std::erase_if(log.calls, [](const std::string& c) { return c.ends_with("Update"); });
  EXPECT_EQ(log.calls, (std::vector<std::string>{"BootOnly.OnDisable", "BootOnly.OnDestroy", "Field.Awake",
                                                 "Field.OnEnable"}));
}

TEST(SceneManager, UnknownSceneIsRefusedWithALogLine) {
  eng::Engine engine;
  eng::LogCapture capture;
  EXPECT_EQ(engine.scenes().LoadSceneAsync("Nowhere"), nullptr);
  EXPECT_FALSE(engine.scenes().LoadScene("Nowhere"));
  // One line from each of the two calls.
  EXPECT_EQ(capture.Count("Scene 'Nowhere' couldn't be loaded: no such scene"), 2);
}

}  // namespace
