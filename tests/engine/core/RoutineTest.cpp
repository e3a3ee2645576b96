/*
 * Checks coroutines and named delayed calls against the engine clock. A test component appends a
 * mark after each wait, and the tests step time in tenths of a second and look at which marks have
 * arrived. A routine belongs to the component that started it, so stopping it by name,
 * deactivating the object or destroying it ends the routine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

constexpr double kDt = 0.1;  // round steps keep the arithmetic readable

class Waiter : public eng::Component {
 public:
  std::vector<std::string> marks;
  bool flag = false;

  eng::Routine Scaled(double s) {
    co_await eng::seconds(s);
    marks.push_back("scaled");
  }
  eng::Routine Real(double s) {
    co_await eng::realtime(s);
    marks.push_back("real");
  }
  eng::Routine Frames() {
    marks.push_back("f0");
    co_await eng::next_frame();
    marks.push_back("f1");
    co_await eng::next_frame();
    marks.push_back("f2");
  }
  eng::Routine Condition() {
    // The condition reads the component's flag through this, so a change made between steps is
    // seen when it is next tested.
    co_await eng::until([this] { return flag; });
    marks.push_back("cond");
  }
  eng::Routine Child() {
    co_await eng::seconds(0.15);
    marks.push_back("child");
  }
  eng::Routine Parent() {
    // Awaiting a routine holds the parent until the child has finished, so "child" is marked
    // before "parent".
    co_await Child();
    marks.push_back("parent");
  }
};

struct RoutineTest : ::testing::Test {
  eng::Engine engine;
  Waiter* w = nullptr;
  void SetUp() override { w = engine.CreateObject("w")->AddComponent<Waiter>(); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kDt);
  }
};

TEST_F(RoutineTest, RunsAtOnceToTheFirstWaitThenOnePerFrame) {
  w->StartRoutine(w->Frames());
  EXPECT_EQ(w->marks, (std::vector<std::string>{"f0"}));
  Steps(1);
  EXPECT_EQ(w->marks, (std::vector<std::string>{"f0", "f1"}));
  Steps(1);
  EXPECT_EQ(w->marks.back(), "f2");
  EXPECT_EQ(engine.routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, TimeScaleZeroStopsScaledWaitsButNotRealtimeOnes) {
  engine.time().timeScale = 0;
  w->StartRoutine(w->Scaled(0.25));
  w->StartRoutine(w->Real(0.25));
  // Five steps make 0.5 real seconds, past the 0.25 wait, while the scaled clock stands still.
  Steps(5);
  EXPECT_EQ(w->marks, (std::vector<std::string>{"real"}));
  engine.time().timeScale = 1;
  // The scaled wait starts counting now and passes 0.25 on the third step, at 0.3.
  Steps(3);
  EXPECT_EQ(w->marks, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(RoutineTest, SecondsWaitResumesOnTheFrameThatReachesIt) {
  w->StartRoutine(w->Scaled(0.25));
  Steps(2);
  EXPECT_TRUE(w->marks.empty());
  Steps(1);  // time 0.3 >= 0.25
  EXPECT_EQ(w->marks.size(), 1u);
}

TEST_F(RoutineTest, UntilConditionAndNestedRoutines) {
  w->StartRoutine(w->Condition());
  w->StartRoutine(w->Parent());
  // The child's 0.15 is reached at time 0.2; the condition stays false throughout.
  Steps(3);
  EXPECT_EQ(w->marks, (std::vector<std::string>{"child", "parent"}));
  w->flag = true;
  Steps(1);
  EXPECT_EQ(w->marks.back(), "cond");
}

TEST_F(RoutineTest, StopsWithItsObjectAndByName) {
  w->StartRoutine(w->Scaled(0.2), "a");
  w->StartRoutine(w->Real(0.2), "b");
  EXPECT_TRUE(w->IsRoutineRunning("a"));
  // Stops one of the two; the other has to be ended by the deactivation below.
  w->StopRoutine("a");
  EXPECT_FALSE(w->IsRoutineRunning("a"));
  w->gameObject().SetActive(false);
  Steps(4);
  w->gameObject().SetActive(true);
  // Long enough for the 0.2 waits to finish, had either routine resumed with the object.
  Steps(4);
  EXPECT_TRUE(w->marks.empty()) << "deactivation ends routines for good";

  w->StartRoutine(w->Scaled(0.2));
  engine.Destroy(&w->gameObject());
  Steps(4);
  EXPECT_EQ(engine.routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, InactiveObjectCannotStartARoutine) {
  w->gameObject().SetActive(false);
  // The returned handle is invalid and the body never runs, not even up to its first wait, which
  // would have left "f0".
  EXPECT_FALSE(w->StartRoutine(w->Frames()).valid());
  EXPECT_TRUE(w->marks.empty());
}

class Counter : public eng::Component {
 public:
  int ticks = 0;
  // Delayed calls look operations up by name. Awake runs inside AddComponent, so "Tick" is known
  // before a test can invoke it.
  void Awake() override { RegisterOperation("Tick", [this] { ++ticks; }); }
};

TEST(Invoke, OnceRepeatingAndCancelByName) {
  eng::Engine engine;
  auto* c = engine.CreateObject("c")->AddComponent<Counter>();
  c->Invoke("Tick", 0.25f);
  for (int i = 0; i < 2; ++i) engine.Step(kDt);
  EXPECT_EQ(c->ticks, 0);
  engine.Step(kDt);
  EXPECT_EQ(c->ticks, 1);

  c->InvokeRepeating("Tick", 0, 0.17f);  // due 0.3, 0.47 ... 1.15: off the frame boundaries
  for (int i = 0; i < 10; ++i) engine.Step(kDt);  // t = 0.3 .. 1.3
  // One tick from the single call plus six due times; the seventh, at 1.32, lies past the last
  // step.
  EXPECT_EQ(c->ticks, 1 + 6);
  EXPECT_TRUE(c->IsInvoking("Tick"));
  c->CancelInvoke("Tick");
  engine.Step(kDt);
  EXPECT_EQ(c->ticks, 7);
  EXPECT_FALSE(c->IsInvoking("Tick"));
}

TEST(Invoke, UnknownOperationIsLoggedAndSendMessageReachesOperations) {
  eng::Engine engine;
  auto* c = engine.CreateObject("c")->AddComponent<Counter>();
  eng::LogCapture capture;
  c->Invoke("Nope", 0);
  EXPECT_FALSE(c->IsInvoking("Nope"));
  // The unknown name is logged once and nothing is scheduled.
  EXPECT_EQ(capture.Lines().size(), 1u);

  // Runs the operation at once, with no step needed.
  EXPECT_TRUE(c->gameObject().SendMessage("Tick"));
  EXPECT_EQ(c->ticks, 1);
  EXPECT_FALSE(c->gameObject().SendMessage("Nope"));
  EXPECT_TRUE(capture.Contains("SendMessage Nope has no receiver on 'c'"));
}

}  // namespace
