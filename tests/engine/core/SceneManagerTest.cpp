/*
 * Registers small scene builders, switches between them, and checks which objects survive, in what
 * order callbacks run and how activations are counted. LoadSceneNow is checked straight after the
 * call, while LoadScene and LoadSceneAsync are checked after a Step. Builders and hooks capture
 * the test's locals by reference and run later, during loads and unloads.
 */
#include <gtest/gtest.h>

#include <functional>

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
  // The false holds activation back: progress stops at 0.9 and Boot stays the active scene,
  // however many frames pass, until allowSceneActivation is set.
  auto op = engine.scenes().LoadSceneAsync("Game", false);
  ASSERT_TRUE(op);
  for (int i = 0; i < 10; ++i) engine.Step(kDt);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(engine.scenes().activeScene()->name(), "Boot");
  EXPECT_EQ(engine.Find("Field"), nullptr);

  log.calls.clear();
  op->allowSceneActivation = true;
  engine.Step(kDt);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(engine.scenes().activeScene()->name(), "Game");
  EXPECT_NE(engine.Find("Keeper"), nullptr) << "survivor kept";
  EXPECT_EQ(engine.Find("BootOnly"), nullptr);
  // With no dot in the suffix this removes LateUpdate as well as Update. What remains shows the
  // old scene torn down before the new one wakes, and no callback for Keeper.
  std::erase_if(log.calls, [](const std::string& c) { return c.ends_with("Update"); });
  EXPECT_EQ(log.calls, (std::vector<std::string>{"BootOnly.OnDisable", "BootOnly.OnDestroy", "Field.Awake",
                                                 "Field.OnEnable"}));
}

// Leaving a scene destroys its roots in list order, each with its subtree; what the
// callbacks create there or send away is handled too, and lookups during it stay sound.
TEST(SceneManager, UnloadingDestroysRootsInOrderWithWhatTheirCallbacksDo) {
  CallLog log;  // outlives the engine, whose shutdown still reports
  eng::Engine engine;
  struct OnDestroyHook : eng::Component {
    std::function<void()> run;
    // Calls run without a check, so it must be set before the object is destroyed: an empty
    // std::function throws.
    void OnDestroy() override { run(); }
  };
  // Set by the builder after the hook on r3 is made. The hook holds a reference, so it sees the
  // final value when it runs.
  eng::GameObject* saved = nullptr;
  engine.scenes().Register("Game", [&](eng::Scene& s) {
    eng::GameObject* r1 = s.CreateObject("r1");
    r1->AddComponent<Recorder>(&log);
    s.CreateObject("r2")->AddComponent<Recorder>(&log);
    eng::GameObject* child = s.CreateObject("c1");  // made after r2, but goes with r1
    child->AddComponent<Recorder>(&log);
    child->transform().SetParent(&r1->transform(), false);
    eng::GameObject* r3 = s.CreateObject("r3");
    r3->AddComponent<Recorder>(&log);
    // Added after the Recorder, so "r3.OnDestroy" is logged before anything the hook does. The
    // hook creates an object in the scene being unloaded, moves another out of it and looks up two
    // roots already destroyed.
    r3->AddComponent<OnDestroyHook>()->run = [&s, &log, &engine, &saved] {
      s.CreateObject("late")->AddComponent<Recorder>(&log);
      engine.DontDestroyOnLoad(saved);
      log.Note(engine.Find("r1") ? "r1" : "-", engine.Find("r2") ? "found" : "gone");
    };
    saved = s.CreateObject("saved");
    saved->AddComponent<Recorder>(&log);
  });
  engine.scenes().Register("Next", [](eng::Scene&) {});
  engine.scenes().LoadSceneNow("Game");
  log.calls.clear();
  engine.scenes().LoadSceneNow("Next");
  std::erase_if(log.calls, [](const std::string& c) { return c.ends_with("OnDisable"); });
  // "-.gone" is the hook's own note that neither r1 nor r2 can be found any more. The late object
  // is still destroyed with the scene, and saved has no line.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"r1.OnDestroy", "c1.OnDestroy", "r2.OnDestroy", "r3.OnDestroy",
                                                 "late.Awake", "late.OnEnable", "-.gone", "late.OnDestroy"}));
  EXPECT_EQ(engine.Find("saved"), saved);
  EXPECT_EQ(engine.scenes().activeScene()->objectCount(), 0u);
}

// A scene loaded over the last one may take its address: activations tell them apart.
TEST(SceneManager, EveryActivationCountsEvenWhereTheNewSceneReusesTheOldOnesPlace) {
  eng::Engine engine;
  engine.scenes().Register("A", [](eng::Scene& s) { s.CreateObject("a"); });
  // Counts are compared with this starting value, so the test doesn't depend on what a new engine
  // begins with.
  const uint64_t before = engine.scenes().activations();
  for (int i = 1; i <= 3; ++i) {
    engine.scenes().LoadSceneNow("A");
    EXPECT_EQ(engine.scenes().activations(), before + uint64_t(i));
  }
  engine.scenes().LoadScene("A");
  engine.Step(kDt);
  EXPECT_EQ(engine.scenes().activations(), before + 4);
}

TEST(SceneManager, UnknownSceneIsRefusedWithALogLine) {
  eng::Engine engine;
  eng::LogCapture capture;
  EXPECT_EQ(engine.scenes().LoadSceneAsync("Nowhere"), nullptr);
  EXPECT_FALSE(engine.scenes().LoadScene("Nowhere"));
  // Both refused calls log the same line, hence two.
  EXPECT_EQ(capture.Count("Scene 'Nowhere' couldn't be loaded: no such scene"), 2);
}

}  // namespace
