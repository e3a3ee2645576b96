/*
 * Pins down which callbacks a component gets, in which order and in which frame, as its object is
 * created, switched, paused and destroyed. A recorder component appends a line per callback to a
 * shared log, and the tests compare that log after stepping the engine by hand. Activation reports
 * at once, while Start and the updates wait for a step and Destroy takes effect at the end of one.
 * Lookups, templates and transform arithmetic are covered at the end.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "support/Recorder.h"

using testing_support::CallLog;
using testing_support::Recorder;

namespace {

constexpr double kDt = 1.0 / 60.0;

TEST(Lifecycle, OrderAcrossEnableDisableAndDestroy) {
  CallLog log;  // outlives the engine, whose shutdown still reports
  eng::Engine engine;
  eng::GameObject* obj = engine.CreateObject("a");
  obj->AddComponent<Recorder>(&log);
  // Awake and OnEnable run inside AddComponent, before any step.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));

  engine.Step(kDt);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));

  log.calls.clear();
  obj->SetActive(false);
  // OnDisable was already reported by SetActive; this step must add nothing for the inactive
  // object.
  engine.Step(kDt);
  obj->SetActive(true);
  engine.Step(kDt);
  // Start and Awake never run twice.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"a.OnDisable", "a.OnEnable", "a.Update", "a.LateUpdate"}));

  log.calls.clear();
  engine.Destroy(obj);
  EXPECT_TRUE(log.calls.empty()) << "destroy waits for the end of the frame";
  // Taken while the object is merely marked for destruction, so the handle is still good here and
  // has to turn null during the step.
  eng::Ref<eng::GameObject> ref(obj);
  engine.Step(kDt);
  // No Update appears: an object waiting for destruction is left out of the frame's callbacks.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
  EXPECT_TRUE(ref == nullptr);
}

TEST(Lifecycle, InactiveParentDefersAwakeAndChildrenFollowIt) {
  CallLog log;  // outlives the engine, whose shutdown still reports
  eng::Engine engine;
  eng::GameObject* parent = engine.CreateObject("p");
  // The parent must be inactive before the child gets its component, or Awake would run at once
  // inside AddComponent.
  parent->SetActive(false);
  eng::GameObject* child = engine.CreateObject("c", &parent->transform());
  child->AddComponent<Recorder>(&log);
  engine.Step(kDt);
  EXPECT_TRUE(log.calls.empty());
  // The child's own flag stays on; what holds it back is the parent, which the hierarchy flag
  // takes into account.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());

  parent->SetActive(true);
  engine.Step(kDt);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"}));
}

TEST(Lifecycle, ConstructionRunsAwakeAfterFieldsAreSet) {
  CallLog log;  // outlives the engine, whose shutdown still reports
  eng::Engine engine;
  engine.BeginConstruction();
  eng::GameObject* obj = engine.CreateObject("a");
  // The recorder gets no log here, so an Awake at this point would have nowhere to report;
  // construction mode holds it back until EndConstruction.
  auto* r = obj->AddComponent<Recorder>(nullptr);
  r->log = &log;  // a builder sets fields after adding
  EXPECT_TRUE(log.calls.empty());
  engine.EndConstruction();
  EXPECT_EQ(log.calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

// Destroys its target during Update; the target must get no further callbacks this frame.
class Destroyer : public eng::Component {
 public:
  eng::GameObject* target = nullptr;
  void Update() override {
    if (target) engine().Destroy(target);
    // Cleared so that later frames don't ask for the same destruction again.
    target = nullptr;
  }
  eng::Engine& engine() { return gameObject().engine(); }
};

TEST(Lifecycle, DestroyDuringUpdateSkipsTheRestOfTheFrame) {
  CallLog log;  // outlives the engine, whose shutdown still reports
  eng::Engine engine;
  // The expected list has no v.Update, so the killer's Update has to come before the victim's; it
  // is created first for that.
  auto* killer = engine.CreateObject("killer")->AddComponent<Destroyer>();
  eng::GameObject* victim = engine.CreateObject("v");
  victim->AddComponent<Recorder>(&log);
  eng::GameObject* child = engine.CreateObject("vc", &victim->transform());
  child->AddComponent<Recorder>(&log);
  engine.Step(kDt);
  log.calls.clear();

  killer->target = victim;
  eng::Ref<eng::GameObject> childRef(child);
  engine.Step(kDt);
  // Each phase goes from parent to child, and both objects are disabled before either one is
  // destroyed.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"v.OnDisable", "vc.OnDisable", "v.OnDestroy", "vc.OnDestroy"}));
  EXPECT_TRUE(childRef == nullptr) << "children go with their parent";
  // One more frame shows that the engine steps on normally with the pair gone.
  engine.Step(kDt);
}

TEST(Lifecycle, ObjectCreatedDuringUpdateStartsNextFrame) {
  CallLog log;  // outlives the engine, whose shutdown still reports
  eng::Engine engine;
  struct Spawner : eng::Component {
    CallLog* log = nullptr;
    bool done = false;
    void Update() override {
      if (done) return;
      done = true;
      // Awake and OnEnable report right here, in the middle of the update pass, but Start and both
      // updates wait for the next step.
      gameObject().engine().CreateObject("new")->AddComponent<Recorder>(log);
    }
  };
  auto* s = engine.CreateObject("s")->AddComponent<Spawner>();
  s->log = &log;
  engine.Step(kDt);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"new.Awake", "new.OnEnable"}));
  log.calls.clear();
  engine.Step(kDt);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"new.Start", "new.Update", "new.LateUpdate"}));
}

TEST(Lifecycle, DisabledComponentGetsNoUpdateButKeepsItsObject) {
  CallLog log;  // outlives the engine, whose shutdown still reports
  eng::Engine engine;
  auto* r = engine.CreateObject("a")->AddComponent<Recorder>(&log);
  engine.Step(kDt);
  r->SetEnabled(false);
  int before = r->updates;
  engine.Step(kDt);
  EXPECT_EQ(r->updates, before);
  // Disabling a component doesn't touch the active state of the object that holds it.
  EXPECT_TRUE(r->gameObject().activeInHierarchy());
  r->SetEnabled(true);
  engine.Step(kDt);
  EXPECT_EQ(r->updates, before + 1);
}

TEST(Lifecycle, ApplicationPauseReachesComponentsAndFreezesFrames) {
  CallLog log;  // outlives the engine, whose shutdown still reports
  eng::Engine engine;
  auto* r = engine.CreateObject("a")->AddComponent<Recorder>(&log);
  engine.Step(kDt);
  log.calls.clear();
  engine.SetApplicationPaused(true);
  // A step while paused runs no Update, so the count stays at the 1 reached before the pause.
  engine.Step(kDt);
  engine.SetApplicationPaused(false);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"a.Pause", "a.Resume"}));
  EXPECT_EQ(r->updates, 1);
}

TEST(Lifecycle, FindByTypeTagAndChildName) {
  eng::Engine engine;
  eng::GameObject* a = engine.CreateObject("a");
  a->SetTag("Shark");
  eng::GameObject* b = engine.CreateObject("b", &a->transform());
  engine.CreateObject("c", &b->transform())->AddComponent<Recorder>();
  eng::GameObject* hidden = engine.CreateObject("h");
  hidden->SetTag("Shark");
  hidden->SetActive(false);

  EXPECT_EQ(engine.FindWithTag("Shark"), a);
  // The inactive object carries the same tag but is skipped by both tag lookups.
  EXPECT_EQ(engine.FindGameObjectsWithTag("Shark").size(), 1u);
  EXPECT_EQ(engine.FindWithTag("shark"), nullptr) << "tags compare exactly";
  EXPECT_EQ(a->FindChild("b/c")->name(), "c");
  // Each part of a path names a direct child. "c" sits under "b", so it is found as "b/c" from "a"
  // but not by its bare name.
  EXPECT_EQ(a->FindChild("c"), nullptr);
  EXPECT_NE(engine.FindObjectOfType<Recorder>(), nullptr);
  // Unlike the path lookup, this search goes down through grandchildren.
  EXPECT_NE(a->GetComponentInChildren<Recorder>(), nullptr);
}

TEST(Lifecycle, TemplatesInstantiateAndAMissingOneIsLogged) {
  CallLog log;  // outlives the engine, whose shutdown still reports
  eng::Engine engine;
  // The builder captures the log by reference and runs inside Instantiate, so the log has to be
  // alive at that call.
  engine.RegisterTemplate({"Shark", [&](eng::GameObject& o) {
                             o.SetTag("Shark");
                             o.AddComponent<Recorder>(&log, "shark");
                           }});
  eng::GameObject* s = engine.Instantiate("Shark", {1, 2, 0});
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->transform().position(), (eng::Vec3{1, 2, 0}));
  EXPECT_EQ(log.calls, (std::vector<std::string>{"shark.Awake", "shark.OnEnable"}));

  // Created just before the failing call, so that its message lands in the capture.
  eng::LogCapture capture;
  EXPECT_EQ(engine.Instantiate("Whale"), nullptr);
  EXPECT_TRUE(capture.Contains("Instantiate: no template named 'Whale'"));
}

TEST(Lifecycle, TransformWorldAndLocalAgree) {
  eng::Engine engine;
  eng::GameObject* p = engine.CreateObject("p");
  p->transform().SetLocalPosition({10, 0, 0});
  p->transform().SetLocalEulerAngles({0, 0, 90});
  p->transform().SetLocalScale({2, 2, 1});
  eng::GameObject* c = engine.CreateObject("c", &p->transform());
  c->transform().SetLocalPosition({1, 0, 0});
  // The local (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2) and moved by (10, 0),
  // which gives (10, 2).
  eng::Vec3 w = c->transform().position();
  EXPECT_NEAR(w.x, 10, 1e-5);
  EXPECT_NEAR(w.y, 2, 1e-5);
  c->transform().SetPosition({0, 0, 0});
  // Dropping the parent has to rewrite the local values: the world position stays at the origin
  // and the scale of 2 moves from the parent into the child.
  c->transform().SetParent(nullptr);
  EXPECT_NEAR(c->transform().position().x, 0, 1e-5);
  EXPECT_NEAR(c->transform().lossyScale().x, 2, 1e-5) << "world scale stays when unparented";
}

}  // namespace
