// Engine::SetClock: what is pending keeps its time left when the clocks are set, either
// way (a replay's start, a day's start over a session that has run longer).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace {

constexpr double kDt = 0.1;

class Pending : public eng::Component {
 public:
  std::vector<std::string> marks;
  void Awake() override { RegisterOperation("Tick", [this] { marks.push_back("invoke"); }); }
  eng::Routine Scaled() {
    co_await eng::seconds(1.0);
    marks.push_back("scaled");
  }
  eng::Routine Real() {
    co_await eng::realtime(1.0);
    marks.push_back("real");
  }
  eng::Routine Frame() {
    co_await eng::next_frame();
    marks.push_back("frame");
  }
};

TEST(ClockJump, PendingWorkKeepsItsTimeLeftWhicheverWayTheClockIsSet) {
  struct Case {
    const char* what;
    double to;        // where the clocks are set, from about 50 s
    int64_t frames;   // and the frame count
  };
  const std::vector<Case> cases = {
      {"back", 3.0, 10},
      {"forward", 400.0, 9000},
  };
  for (const Case& c : cases) {
    eng::Engine engine;
    for (int i = 0; i < 500; ++i) engine.Step(kDt);  // t = 50
    eng::GameObject* doomed = engine.CreateObject("doomed");
    auto* p = engine.CreateObject("p")->AddComponent<Pending>();
    p->Invoke("Tick", 0.95f);
    p->StartRoutine(p->Scaled());
    p->StartRoutine(p->Real());
    p->StartRoutine(p->Frame());
    engine.Destroy(doomed, 0.95f);
    eng::Ref<eng::GameObject> doomedRef(doomed);

    eng::Time clock = engine.time();
    clock.time = clock.unscaledTime = clock.realtimeSinceStartup = c.to;
    clock.frameCount = c.frames;
    engine.SetClock(clock);
    EXPECT_EQ(engine.time().time, c.to) << c.what;
    engine.Step(kDt);
    EXPECT_EQ(p->marks, (std::vector<std::string>{"frame"})) << c.what << ": nothing else is due yet";
    EXPECT_TRUE(doomedRef) << c.what;
    for (int i = 0; i < 10; ++i) engine.Step(kDt);
    EXPECT_EQ(p->marks, (std::vector<std::string>{"frame", "scaled", "real", "invoke"})) << c.what;
    EXPECT_FALSE(doomedRef) << c.what;
  }
}

}  // namespace
