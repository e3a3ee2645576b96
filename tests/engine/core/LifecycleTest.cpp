/*
 * Drives an eng::Engine frame by frame through Step and compares the callbacks that Recorder
 * components write to a CallLog with exact lists, so both the set of calls and their order are
 * pinned. Several tests step once to get Awake, OnEnable and Start out of the way, clear the log,
 * then change something and step again. The last tests cover lookups, templates and transforms,
 * with tag and name lookups checked against a plain scan of the objects.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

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
  // Awake and OnEnable have run before any Step, while Start waits for the first frame.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));

  engine.Step(kDt);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));

  log.calls.clear();
  obj->SetActive(false);
  // A frame that passes while the object is inactive must add no Update, so the single Update in
  // the list below comes from the second step.
  engine.Step(kDt);
  obj->SetActive(true);
  engine.Step(kDt);
  // Start and Awake never run twice.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"a.OnDisable", "a.OnEnable", "a.Update", "a.LateUpdate"}));

  log.calls.clear();
  engine.Destroy(obj);
  EXPECT_TRUE(log.calls.empty()) << "destroy waits for the end of the frame";
  // Taken while the object is only marked for destruction. After the step the test asks the ref,
  // because obj may no longer point at a live object.
  eng::Ref<eng::GameObject> ref(obj);
  engine.Step(kDt);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
  EXPECT_TRUE(ref == nullptr);
}

TEST(Lifecycle, InactiveParentDefersAwakeAndChildrenFollowIt) {
  CallLog log;  // outlives the engine, whose shutdown still reports
  eng::Engine engine;
  eng::GameObject* parent = engine.CreateObject("p");
  parent->SetActive(false);
  // The child's own flag stays on under an inactive parent: activeSelf is true while
  // activeInHierarchy is false, and it is the latter that holds back Awake.
  eng::GameObject* child = engine.CreateObject("c", &parent->transform());
  child->AddComponent<Recorder>(&log);
  engine.Step(kDt);
  EXPECT_TRUE(log.calls.empty());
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
  // The log is null at this point, so an Awake run straight from AddComponent would have nowhere
  // to report. Construction mode holds the callbacks back until the field is set.
  auto* r = obj->AddComponent<Recorder>(nullptr);
  r->log = &log;  // a builder sets fields after adding
  EXPECT_TRUE(log.calls.empty());
  // Ending construction runs the held Awake and OnEnable itself, with no Step needed. Start is
  // still left to the first frame.
  engine.EndConstruction();
  EXPECT_EQ(log.calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

// Destroys its target during Update; the target must get no further callbacks this frame.
class Destroyer : public eng::Component {
 public:
  eng::GameObject* target = nullptr;
  void Update() override {
    if (target) engine().Destroy(target);
    // Cleared so that Destroy is asked for once. The test steps another frame afterwards, when the
    // pointer would refer to an object already gone.
    target = nullptr;
  }
  eng::Engine& engine() { return gameObject().engine(); }
};

TEST(Lifecycle, DestroyDuringUpdateSkipsTheRestOfTheFrame) {
  CallLog log;  // outlives the engine, whose shutdown still reports
  eng::Engine engine;
  // Created before the victim so that its Update runs first. The other way round, the victim's own
  // Update would be in the log before it was destroyed.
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
  // Both OnDisable calls come before the first OnDestroy, parent ahead of child each time, and
  // neither object gets an Update or LateUpdate in this frame.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"v.OnDisable", "vc.OnDisable", "v.OnDestroy", "vc.OnDestroy"}));
  EXPECT_TRUE(childRef == nullptr) << "children go with their parent";
  // One more frame must run without reaching for the destroyed objects.
  engine.Step(kDt);
}

TEST(Lifecycle, ObjectCreatedDuringUpdateStartsNextFrame) {
  CallLog log;  // outlives the engine, whose shutdown still reports
  eng::Engine engine;
  struct Spawner : eng::Component {
    CallLog* log = nullptr;
    bool done = false;
    void Update() override {
      // Limits the test to one spawn. Without it the second step would create another object and
      // put its Awake and OnEnable into the second list.
      if (done) return;
      done = true;
      gameObject().engine().CreateObject("new")->AddComponent<Recorder>(log);
    }
  };
  auto* s = engine.CreateObject("s")->AddComponent<Spawner>();
  s->log = &log;
  engine.Step(kDt);
  // Awake and OnEnable run inside the very Update that creates the object, but the frame in
  // progress gives it no Start, Update or LateUpdate.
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
  // Read after the switch-off, so the next frame must leave the count as it is and the frame after
  // SetEnabled(true) must add exactly one.
  int before = r->updates;
  engine.Step(kDt);
  EXPECT_EQ(r->updates, before);
  EXPECT_TRUE(r->gameObject().activeInHierarchy());
  r->SetEnabled(true);
  engine.Step(kDt);
  EXPECT_EQ(r->updates, before + 1);
}

// The frame keeps its own list of whom to update; it must call exactly whom a walk over
// every component in creation order would, however Update switches others on and off.
TEST(Lifecycle, UpdateFollowsCreationOrderWhileComponentsSwitchMidFrame) {
  CallLog log;  // outlives the engine, whose shutdown still reports
  eng::Engine engine;
  struct Hook : eng::Component {
    std::function<void()> onUpdate;
    void Update() override {
      // The exchange empties onUpdate before the call, so an assigned action runs in one frame
      // only and later frames pass the hook without effect.
      if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
  };
  // The order of these creations is what the test is about: a lies behind the hook, while b, c, d
  // and e lie ahead of it.
  auto* a = engine.CreateObject("a")->AddComponent<Recorder>(&log);
  auto* hook = engine.CreateObject("hook")->AddComponent<Hook>();
  engine.CreateObject("b")->AddComponent<Recorder>(&log);
  auto* c = engine.CreateObject("c")->AddComponent<Recorder>(&log);
  auto* d = engine.CreateObject("d")->AddComponent<Recorder>(&log);
  eng::GameObject* e = engine.CreateObject("e");
  e->AddComponent<Recorder>(&log);
  engine.Step(kDt);
  a->SetEnabled(false);
  d->SetEnabled(false);
  e->SetActive(false);
  // A whole frame passes with a, d and e off, so the hook later switches them on from a settled
  // state. Clearing the log then drops what the switching off reported.
  engine.Step(kDt);
  log.calls.clear();

  // Behind the hook: waits for the next frame. Ahead of it: called (or not) in this one.
  hook->onUpdate = [&] {
    // The update pass is already past a, so a misses Update but still gets LateUpdate, which is a
    // later pass. Next, c is switched off before its turn and gets neither, while d and e are
    // switched on before theirs and get both.
    a->SetEnabled(true);
    c->SetEnabled(false);
    d->SetEnabled(true);
    e->SetActive(true);
  };
  engine.Step(kDt);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"a.OnEnable", "c.OnDisable", "d.OnEnable", "e.OnEnable",
                                                 "b.Update", "d.Update", "e.Update", "a.LateUpdate",
                                                 "b.LateUpdate", "d.LateUpdate", "e.LateUpdate"}));

  // Switched off and on again within one Update: still called once, in its place.
  log.calls.clear();
  hook->onUpdate = [&] {
    d->SetEnabled(false);
    d->SetEnabled(true);
  };
  engine.Step(kDt);
  // Keeps the Update lines alone. The dot matters: "a.LateUpdate" ends with "Update" but not with
  // ".Update", so it is removed along with OnEnable and OnDisable.
  std::erase_if(log.calls, [](const std::string& s) { return !s.ends_with(".Update"); });
  // By now a has its turn again, having been on since the last frame, and c is still off.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"a.Update", "b.Update", "d.Update", "e.Update"}));
}

TEST(Lifecycle, ApplicationPauseReachesComponentsAndFreezesFrames) {
  CallLog log;  // outlives the engine, whose shutdown still reports
  eng::Engine engine;
  auto* r = engine.CreateObject("a")->AddComponent<Recorder>(&log);
  engine.Step(kDt);
  log.calls.clear();
  engine.SetApplicationPaused(true);
  // A step taken while paused runs no Update, so the recorder's count stays at the 1 it got from
  // the step before the pause.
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
  // Same tag as a, but inactive, so tag lookups must pass over it: the list below has one entry,
  // not two.
  hidden->SetActive(false);

  EXPECT_EQ(engine.FindWithTag("Shark"), a);
  EXPECT_EQ(engine.FindGameObjectsWithTag("Shark").size(), 1u);
  EXPECT_EQ(engine.FindWithTag("shark"), nullptr) << "tags compare exactly";
  // FindChild takes a path that starts at the object's direct children. "b/c" reaches the
  // grandchild, and a bare "c" finds nothing.
  EXPECT_EQ(a->FindChild("b/c")->name(), "c");
  EXPECT_EQ(a->FindChild("c"), nullptr);
  EXPECT_NE(engine.FindObjectOfType<Recorder>(), nullptr);
  EXPECT_NE(a->GetComponentInChildren<Recorder>(), nullptr);
}

// Tag and name lookups go through an index; they must agree with a scan of every object
// in scene order (loaded scenes, then the survivors) through retags, renames, moves and
// destruction.
TEST(Lifecycle, LookupsByTagAndNameMatchAScanInSceneOrder) {
  eng::Engine engine;
  engine.scenes().Register("Game", [](eng::Scene&) {});
  engine.scenes().LoadSceneNow("Game");
  std::vector<eng::GameObject*> objs;
  for (int i = 0; i < 6; ++i) {
    // Indices 0, 2 and 4 are named "odd" and 1, 3 and 5 "even". The next line tags 0 and 3 "Shark"
    // and the rest "Coin", so names and tags group the objects differently.
    objs.push_back(engine.CreateObject(i % 2 ? "even" : "odd"));
    objs.back()->SetTag(i % 3 ? "Coin" : "Shark");
  }
  // The reference answer: walk the objects in scene order and keep those that match, are active in
  // the hierarchy and are not waiting to be destroyed.
  auto scan = [&](auto matches) {
    std::vector<eng::GameObject*> out;
    engine.ForEachObject([&](eng::GameObject& o) {
      if (matches(o) && !o.IsDestroyPending() && o.activeInHierarchy()) out.push_back(&o);
    });
    return out;
  };
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    // "Bird" and "nobody" match no object and "renamed" matches none at first, so the empty
    // answers are checked as well: an empty list, or null.
    for (const char* tag : {"Coin", "Shark", "Untagged", "Bird"}) {
      auto expected = scan([&](eng::GameObject& o) { return o.CompareTag(tag); });
      EXPECT_EQ(engine.FindGameObjectsWithTag(tag), expected) << tag;
      EXPECT_EQ(engine.FindWithTag(tag), expected.empty() ? nullptr : expected.front()) << tag;
    }
    for (const char* name : {"odd", "even", "renamed", "nobody"}) {
      auto expected = scan([&](eng::GameObject& o) { return o.name() == name; });
      EXPECT_EQ(engine.Find(name), expected.empty() ? nullptr : expected.front()) << name;
    }
  };
  check("created");
  objs[4]->SetTag("Shark");  // joins between older Sharks, not at the end
  objs[0]->SetTag("Coin");
  // Going to "Coin" and back makes objs[0] the latest to receive the tag, yet lookups must still
  // list it first: 0, 3, 4. An index that merely appended would give 3, 4, 0.
  objs[0]->SetTag("Shark");
  objs[3]->SetName("renamed");
  // Renamed after objs[3] but earlier in scene order, so Find("renamed") must return objs[1].
  objs[1]->SetName("renamed");
  check("retagged and renamed");
  engine.DontDestroyOnLoad(objs[0]);  // now after every object of the loaded scene
  objs[2]->SetActive(false);
  check("moved and hidden");
  // Covers both ways out: Destroy takes effect during the Step, while DestroyImmediate is checked
  // with no Step after it.
  engine.Destroy(objs[1]);
  engine.Step(kDt);
  engine.DestroyImmediate(objs[4]);
  check("destroyed");
  objs[2]->SetActive(true);
  // Three objects were named "odd": 4 is destroyed and 0 now comes after the loaded scene, which
  // leaves 2 as the first match.
  EXPECT_EQ(engine.FindAny("odd"), objs[2]);
}

TEST(Lifecycle, TemplatesInstantiateAndAMissingOneIsLogged) {
  CallLog log;  // outlives the engine, whose shutdown still reports
  eng::Engine engine;
  engine.RegisterTemplate({"Shark", [&](eng::GameObject& o) {
                             o.SetTag("Shark");
                             o.AddComponent<Recorder>(&log, "shark");
                           }});
  // The template's builder has run and the object is awake when this returns, so position, tag and
  // log can be checked without a Step.
  eng::GameObject* s = engine.Instantiate("Shark", {1, 2, 0});
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->transform().position(), (eng::Vec3{1, 2, 0}));
  EXPECT_EQ(log.calls, (std::vector<std::string>{"shark.Awake", "shark.OnEnable"}));

  // Opened before the failing call, so that its log line is caught.
  eng::LogCapture capture;
  EXPECT_EQ(engine.Instantiate("Whale"), nullptr);
  EXPECT_TRUE(capture.Contains("Instantiate: no template named 'Whale'"));
}

TEST(Lifecycle, TransformWorldAndLocalAgree) {
  eng::Engine engine;
  eng::GameObject* p = engine.CreateObject("p");
  // Worked through for the child at local (1, 0, 0): the parent's scale makes it (2, 0, 0), the 90
  // degree turn about z makes it (0, 2, 0), and the parent's position makes it (10, 2, 0).
  p->transform().SetLocalPosition({10, 0, 0});
  p->transform().SetLocalEulerAngles({0, 0, 90});
  p->transform().SetLocalScale({2, 2, 1});
  eng::GameObject* c = engine.CreateObject("c", &p->transform());
  c->transform().SetLocalPosition({1, 0, 0});
  eng::Vec3 w = c->transform().position();
  EXPECT_NEAR(w.x, 10, 1e-5);
  EXPECT_NEAR(w.y, 2, 1e-5);
  // Puts the child at the world origin while still parented. Unparenting must then keep both the
  // world position and the world scale of 2 that came from the parent.
  c->transform().SetPosition({0, 0, 0});
  c->transform().SetParent(nullptr);
  EXPECT_NEAR(c->transform().position().x, 0, 1e-5);
  EXPECT_NEAR(c->transform().lossyScale().x, 2, 1e-5) << "world scale stays when unparented";
}

}  // namespace
