/*
 * Drives the animator through its public calls and checks which state it lands in, how far the
 * clip has played and which events fired. The tests build a controller from parameters, states and
 * transitions, give it to an Animator on an engine object, then change parameters and advance time
 * with Engine::Step. The expected numbers lean on the order inside a step: transitions are checked
 * first, then the clip advances and its events fire. So a state entered in a frame also plays for
 * that frame, while a trigger set by an event moves the animator on only in the next one.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using Cond = eng::AnimatorCondition;
// A quarter has an exact binary form, so repeated steps add up without rounding: four of them make
// exactly 1. Tests that place events and exit times at 0.5 or 1 depend on landing right on those
// points.
constexpr double kQuarter = 0.25;

// Returns a pointer to a non-const clip so that a test can still add keys and events before
// handing it to a state. Clips are one-shot unless loop is passed.
std::shared_ptr<eng::AnimationClip> Clip(const std::string& name, float length, bool loop = false) {
  return std::make_shared<eng::AnimationClip>(name, length, loop);
}

// Puts an Animator on a new object and gives it the controller. The start state is current as soon
// as this returns, before any step. The pointer is a plain one into the engine's object, so it
// must not be used after the engine goes out of scope or the object is destroyed.
eng::Animator* Animate(eng::Engine& engine, std::shared_ptr<const eng::AnimatorController> controller,
                       const std::string& name = "Obj") {
  auto* animator = engine.CreateObject(name)->AddComponent<eng::Animator>();
  animator->SetController(std::move(controller));
  return animator;
}

// A character picks its skin by CharNumber and its action by CharAction.
TEST(Animator, IntParametersPickTheState) {
  auto controller = std::make_shared<eng::AnimatorController>("char");
  controller->AddInt("CharNumber");
  controller->AddInt("CharAction");
  const char* actions[] = {"Idle", "Swim"};
  // Char0Idle is added first, and that makes it the state the animator starts in.
  for (int n = 0; n < 3; ++n)
    for (int a = 0; a < 2; ++a) controller->AddState("Char" + std::to_string(n) + actions[a], Clip("c", 1, true));
  // Six transitions, one for each pair of number and action. For values in range exactly one pair
  // matches, so their order does not decide the result.
  for (int n = 0; n < 3; ++n)
    for (int a = 0; a < 2; ++a)
      controller->AddAnyStateTransition("Char" + std::to_string(n) + actions[a],
                                        {Cond::Equals("CharNumber", n), Cond::Equals("CharAction", a)});
  eng::Engine engine;
  eng::Animator* animator = Animate(engine, controller);
  EXPECT_EQ(animator->currentStateName(), "Char0Idle");

  struct Row {
    int number, action;
    const char* state;
  };
  // Both integers are set before the step, so no state for a half-changed pair is entered. Going
  // from {2, 1} to {1, 1} leads straight from Char2Swim to Char1Swim, and the last row returns to
  // the start state.
  for (const Row& row : {Row{2, 0, "Char2Idle"}, Row{2, 1, "Char2Swim"}, Row{1, 1, "Char1Swim"}, Row{0, 0, "Char0Idle"}}) {
    animator->SetInteger("CharNumber", row.number);
    animator->SetInteger("CharAction", row.action);
    engine.Step(kQuarter);
    EXPECT_EQ(animator->currentStateName(), row.state);
    EXPECT_EQ(animator->GetInteger("CharNumber"), row.number);
  }
  // Conditions that keep holding do not restart the state they lead to.
  engine.Step(kQuarter);
  engine.Step(kQuarter);
  // The last row's step entered Char0Idle and played 0.25 of its one-second clip; the two steps
  // since then add 0.5. A restart on each frame would leave this at 0.25.
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.75f);
}

TEST(Animator, ConditionModes) {
  struct Case {
    const char* what;
    Cond condition;
    std::function<void(eng::Animator&)> set;
    bool taken;
  };
  // Greater and Less are strict, so a value equal to the threshold must not pass. Cases with an
  // empty setter test the parameter's default value.
  const Case cases[] = {
      {"int equals", Cond::Equals("I", 3), [](eng::Animator& a) { a.SetInteger("I", 3); }, true},
      {"int equals, other value", Cond::Equals("I", 3), [](eng::Animator& a) { a.SetInteger("I", 2); }, false},
      {"int not equal", Cond::NotEqual("I", 3), [](eng::Animator& a) { a.SetInteger("I", 2); }, true},
      {"int not equal, same value", Cond::NotEqual("I", 3), [](eng::Animator& a) { a.SetInteger("I", 3); }, false},
      {"int greater", Cond::Greater("I", 2), [](eng::Animator& a) { a.SetInteger("I", 3); }, true},
      {"int greater, equal", Cond::Greater("I", 2), [](eng::Animator& a) { a.SetInteger("I", 2); }, false},
      {"int less", Cond::Less("I", 2), [](eng::Animator& a) { a.SetInteger("I", 1); }, true},
      {"float greater", Cond::Greater("F", 0.5f), [](eng::Animator& a) { a.SetFloat("F", 0.6f); }, true},
      {"float greater, equal", Cond::Greater("F", 0.5f), [](eng::Animator& a) { a.SetFloat("F", 0.5f); }, false},
      {"float less", Cond::Less("F", 0.5f), [](eng::Animator& a) { a.SetFloat("F", 0.4f); }, true},
      {"float less, default above", Cond::Less("F", 0.5f), [](eng::Animator&) {}, false},
      {"bool true", Cond::IsTrue("B"), [](eng::Animator& a) { a.SetBool("B", true); }, true},
      {"bool true, default", Cond::IsTrue("B"), [](eng::Animator&) {}, false},
      {"bool false", Cond::IsFalse("B"), [](eng::Animator& a) { a.SetBool("B", false); }, true},
      {"bool false, set", Cond::IsFalse("B"), [](eng::Animator& a) { a.SetBool("B", true); }, false},
      {"trigger", Cond::Trigger("T"), [](eng::Animator& a) { a.SetTrigger("T"); }, true},
      {"trigger, reset", Cond::Trigger("T"), [](eng::Animator& a) { a.SetTrigger("T"), a.ResetTrigger("T"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto controller = std::make_shared<eng::AnimatorController>("modes");
    controller->AddInt("I");
    // The default of 1 matters to the case that sets nothing: 1 is not less than 0.5, so that
    // transition must stay untaken.
    controller->AddFloat("F", 1);
    controller->AddBool("B");
    controller->AddTrigger("T");
    controller->AddState("A");
    controller->AddState("B");
    // Stops here if the transition is refused. Otherwise the cases that expect to stay in A would
    // pass without testing their condition.
    ASSERT_TRUE(controller->AddTransition("A", "B", {c.condition}));
    eng::Engine engine;
    eng::Animator* animator = Animate(engine, controller);
    c.set(*animator);
    engine.Step(kQuarter);
    // The second step shows that the outcome is stable: B has no way out, and a condition that
    // failed once must not pass later by itself.
    engine.Step(kQuarter);
    EXPECT_EQ(animator->currentStateName(), c.taken ? "B" : "A");
  }
}

// After a frame where no transition held, the animator skips the checks until a
// parameter or the state changes: every kind of change, after quiet frames, must still
// be seen on the next frame.
TEST(Animator, QuietFramesStillSeeEveryChange) {
  auto controller = std::make_shared<eng::AnimatorController>("quiet");
  controller->AddInt("I");
  controller->AddFloat("F", 1);
  controller->AddBool("B");
  controller->AddTrigger("T");
  for (const char* state : {"A", "ByInt", "ByFloat", "ByBool", "ByTrigger", "Other", "FromOther"})
    controller->AddState(state);
  controller->AddTransition("A", "ByInt", {Cond::Equals("I", 3)});
  controller->AddTransition("A", "ByFloat", {Cond::Greater("F", 1.5f)});
  controller->AddTransition("A", "ByBool", {Cond::IsTrue("B")});
  controller->AddTransition("A", "ByTrigger", {Cond::Trigger("T")});
  // B is false by default, so this condition already holds when Other is entered. Play is then the
  // only change in its case, and the move to FromOther proves that the checks ran again.
  controller->AddTransition("Other", "FromOther", {Cond::IsFalse("B")});
  auto swapped = std::make_shared<eng::AnimatorController>("swapped");
  swapped->AddState("Start");
  swapped->AddState("Next");
  // With no conditions and no exit time, this is taken on the first step after the controller is
  // swapped in.
  swapped->AddTransition("Start", "Next", {});
  struct Case {
    const char* what;
    std::function<void(eng::Animator&)> change;
    const char* state;
  };
  const Case cases[] = {
      {"an int", [](eng::Animator& a) { a.SetInteger("I", 3); }, "ByInt"},
      {"a float", [](eng::Animator& a) { a.SetFloat("F", 2); }, "ByFloat"},
      {"a bool", [](eng::Animator& a) { a.SetBool("B", true); }, "ByBool"},
      {"a trigger", [](eng::Animator& a) { a.SetTrigger("T"); }, "ByTrigger"},
      {"a trigger set and reset", [](eng::Animator& a) { a.SetTrigger("T"), a.ResetTrigger("T"); }, "A"},
      {"another state played", [](eng::Animator& a) { a.Play("Other"); }, "FromOther"},
      {"another controller", [&](eng::Animator& a) { a.SetController(swapped); }, "Next"},
      {"disabled and enabled again",
       [](eng::Animator& a) {
         a.SetInteger("I", 3);
         a.SetEnabled(false);
         a.SetEnabled(true);
       },
       "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Engine engine;
    eng::Animator* animator = Animate(engine, controller);
    // The first frame finds no transition that holds, and the next ones can then skip the checks.
    // The change below is made in that quiet condition.
    for (int i = 0; i < 3; ++i) engine.Step(kQuarter);
    ASSERT_EQ(animator->currentStateName(), "A");
    c.change(*animator);
    engine.Step(kQuarter);
    EXPECT_EQ(animator->currentStateName(), c.state);
  }
}

TEST(Animator, ATriggerStaysPendingUntilOneTransitionConsumesIt) {
  auto controller = std::make_shared<eng::AnimatorController>("door");
  controller->AddTrigger("Go");
  controller->AddBool("Ready");
  controller->AddState("A");
  controller->AddState("B");
  controller->AddState("C");
  // Go must be used up only when the whole transition is taken. If testing it consumed it while
  // Ready was still false, setting Ready later would no longer lead to B.
  controller->AddTransition("A", "B", {Cond::Trigger("Go"), Cond::IsTrue("Ready")});
  controller->AddTransition("B", "C", {Cond::Trigger("Go")});
  eng::Engine engine;
  eng::Animator* animator = Animate(engine, controller);

  animator->SetTrigger("Go");
  for (int i = 0; i < 3; ++i) engine.Step(kQuarter);
  EXPECT_EQ(animator->currentStateName(), "A");
  EXPECT_TRUE(animator->IsTriggerPending("Go"));

  animator->SetBool("Ready", true);
  engine.Step(kQuarter);
  EXPECT_EQ(animator->currentStateName(), "B");
  EXPECT_FALSE(animator->IsTriggerPending("Go"));
  // B leads to C on the same trigger. If Go had survived the move from A to B, this step would go
  // on to C.
  engine.Step(kQuarter);
  EXPECT_EQ(animator->currentStateName(), "B") << "one trigger, one transition";

  animator->SetTrigger("Go");
  engine.Step(kQuarter);
  EXPECT_EQ(animator->currentStateName(), "C");
}

TEST(Animator, ABoolShowsAndHides) {
  auto hidden = Clip("hidden", 0);
  // The animator sits on the parent and hides only its child. Hiding its own object would take it
  // out of the updates, and it could not react when Show becomes true again.
  hidden->AddActiveKey("Panel", 0, false);
  auto shown = Clip("shown", 0.5f);
  shown->AddActiveKey("Panel", 0, true);
  // Alpha rises from 0 to 1 over half a second, so a quarter second after entering it reads 0.5.
  shown->AddAlphaKey("Panel", 0, 0);
  shown->AddAlphaKey("Panel", 0.5f, 1);
  auto controller = std::make_shared<eng::AnimatorController>("popup");
  controller->AddBool("Show");
  controller->AddState("Hidden", hidden);
  controller->AddState("Shown", shown);
  controller->AddTransition("Hidden", "Shown", {Cond::IsTrue("Show")});
  controller->AddTransition("Shown", "Hidden", {Cond::IsFalse("Show")});

  eng::Engine engine;
  eng::Animator* animator = Animate(engine, controller, "Popup");
  eng::GameObject* panel = engine.CreateObject("Panel", &animator->transform());
  auto* renderer = panel->AddComponent<eng::SpriteRenderer>();

  engine.Step(kQuarter);
  EXPECT_FALSE(panel->activeSelf());

  animator->SetBool("Show", true);
  engine.Step(kQuarter);
  EXPECT_EQ(animator->currentStateName(), "Shown");
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FLOAT_EQ(renderer->color().a, 0.5f) << "entered, then played a quarter second";

  animator->SetBool("Show", false);
  engine.Step(kQuarter);
  EXPECT_EQ(animator->currentStateName(), "Hidden");
  EXPECT_FALSE(panel->activeSelf());
}

TEST(Animator, ExitTimeHoldsATransitionBack) {
  auto controller = std::make_shared<eng::AnimatorController>("exit");
  controller->AddBool("Leave");
  controller->AddState("Once", Clip("once", 1));
  controller->AddState("Loop", Clip("loop", 1, true));
  controller->AddState("End");
  controller->AddTransition("Once", "Loop", {}, {.hasExitTime = true, .exitTime = 1});
  // On a looping clip the exit point comes round once per pass: at 0.5, 1.5, 2.5 and so on. Leave
  // has to hold when one of them is reached; being past an earlier one is not enough.
  controller->AddTransition("Loop", "End", {Cond::IsTrue("Leave")}, {.hasExitTime = true, .exitTime = 0.5f});
  eng::Engine engine;
  eng::Animator* animator = Animate(engine, controller);

  // Four steps bring the clip to exactly 1, but the transition check of the fourth step ran at
  // 0.75. The fifth step sees the exit time reached and enters Loop, playing it to 0.25.
  for (int i = 0; i < 4; ++i) engine.Step(kQuarter);
  EXPECT_EQ(animator->currentStateName(), "Once");
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 1);
  engine.Step(kQuarter);
  EXPECT_EQ(animator->currentStateName(), "Loop");

  // Loop plays on to 1.25: past its first exit point, short of the second one.
  for (int i = 0; i < 4; ++i) engine.Step(kQuarter);
  animator->SetBool("Leave", true);
  // This step's check sees 1.25 and stays, then the clip advances to 1.5. The next step finds the
  // second exit point reached and leaves.
  engine.Step(kQuarter);
  EXPECT_EQ(animator->currentStateName(), "Loop");
  engine.Step(kQuarter);
  EXPECT_EQ(animator->currentStateName(), "End");
}

// Answers the "Ping" operation that clip events call. It counts before running the optional hook,
// so the call is already recorded if the hook changes or removes the object.
class PingCounter : public eng::Component {
 public:
  int pings = 0;
  std::function<void()> onPing;
  void Awake() override {
    RegisterOperation("Ping", [this] {
      ++pings;
      if (onPing) onPing();
    });
  }
};

TEST(Animator, AnEventFiresOncePerPass) {
  struct Case {
    const char* what;
    bool loop;
    float at;
    std::vector<double> frames;
    int pings;
  };
  // Two seconds in all: two passes of the one-second looping clip, or one pass and a second of
  // standing at the end for a one-shot clip.
  const std::vector<double> quarters(8, kQuarter);
  // An event fires when a frame's stretch of time reaches it, however long the frame. One looping
  // frame of 2.75 passes 0.5, 1.5 and 2.5, hence three pings. An event at 0 fires on entering and
  // again when four quarters reach the wrap. Frames of no time after reaching 0.5 must not fire it
  // again.
  const Case cases[] = {
      {"once in a one-shot clip", false, 0.5f, quarters, 1},
      {"every loop", true, 0.5f, quarters, 2},
      {"a long frame jumps over it", false, 0.5f, {2.0}, 1},
      {"a long frame across loops", true, 0.5f, {2.75}, 3},
      {"at 0, on entering and at each wrap", true, 0, {kQuarter, kQuarter, kQuarter, kQuarter}, 2},
      {"at the end of a one-shot clip", false, 1, quarters, 1},
      {"frames of no time", false, 0.5f, {0, 0, 0.5, 0, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto clip = Clip("swim", 1, c.loop);
    clip->AddEvent(c.at, "Ping");
    auto controller = std::make_shared<eng::AnimatorController>("events");
    controller->AddState("Swim", clip);
    eng::Engine engine;
    // Raised above the longest frame used here, 2.75, so that the time cap does not shorten it and
    // lose pings.
    engine.time().maximumDeltaTime = 10;
    eng::Animator* animator = Animate(engine, controller);
    // Added after the controller is set but before the first step. The event at 0 is still
    // counted, because entering fires it during that step and not inside SetController.
    auto* counter = animator->gameObject().AddComponent<PingCounter>();
    for (double dt : c.frames) engine.Step(dt);
    EXPECT_EQ(counter->pings, c.pings);
  }
}

// A shark's fall ends with an event; the operation it calls moves the animator on.
TEST(Animator, EventsCallTheObjectsOperations) {
  eng::LogCapture capture;
  auto fall = Clip("fall", 0.5f);
  fall->AddEvent(0.5f, "Ping");
  fall->AddEvent(0.5f, "Splash");  // nobody answers: logged, nothing else
  auto controller = std::make_shared<eng::AnimatorController>("shark");
  controller->AddTrigger("Landed");
  controller->AddState("Fall", fall);
  controller->AddState("Down");
  controller->AddTransition("Fall", "Down", {Cond::Trigger("Landed")});
  eng::Engine engine;
  eng::Animator* animator = Animate(engine, controller, "Shark");
  auto* first = animator->gameObject().AddComponent<PingCounter>();
  auto* second = animator->gameObject().AddComponent<PingCounter>();
  // Only the first counter gets a hook. It sets the trigger from inside the step that is firing
  // the event.
  first->onPing = [&] { animator->SetTrigger("Landed"); };

  engine.Step(kQuarter);
  // Reaches 0.5 and fires both events. This step's transitions were checked before that, so Landed
  // stays pending and the state is still Fall until the next step.
  engine.Step(kQuarter);
  EXPECT_EQ(first->pings, 1);
  EXPECT_EQ(second->pings, 1) << "every component with the operation";
  EXPECT_EQ(capture.Count("SendMessage Splash has no receiver on 'Shark'"), 1);
  EXPECT_EQ(animator->currentStateName(), "Fall");
  engine.Step(kQuarter);
  EXPECT_EQ(animator->currentStateName(), "Down");
}

TEST(Animator, AnEventMayRemoveItsAnimator) {
  auto clip = Clip("poof", 1);
  clip->AddEvent(0.1f, "Ping");
  clip->AddEvent(0.2f, "Ping");
  auto controller = std::make_shared<eng::AnimatorController>("poof");
  controller->AddState("Poof", clip);
  struct Case {
    const char* what;
    std::function<void(eng::Engine&, eng::Animator&)> remove;
  };
  // Each action happens while the animator is in the middle of firing events. Playing Poof from
  // 0.5 re-enters the same state past both events, so a second ping could only come from the pass
  // that was cut short.
  const Case cases[] = {
      {"destroy", [](eng::Engine& e, eng::Animator& a) { e.Destroy(&a.gameObject()); }},
      {"deactivate", [](eng::Engine&, eng::Animator& a) { a.gameObject().SetActive(false); }},
      {"play another state", [](eng::Engine&, eng::Animator& a) { a.Play("Poof", 0.5f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Engine engine;
    eng::Animator* animator = Animate(engine, controller);
    // Counted in a local and not read from the component, which the destroy case may have taken
    // away by the time of the check.
    int pings = 0;
    animator->gameObject().AddComponent<PingCounter>()->onPing = [&] {
      ++pings;
      c.remove(engine, *animator);
    };
    // One frame of 0.3 covers both events, at 0.1 and 0.2, so the second is still due when the
    // first one's handler runs.
    engine.Step(0.3);
    EXPECT_EQ(pings, 1) << "the later event of that pass is dropped";
  }
}

TEST(Animator, PlayAndUnknownNamesAreLoggedAndIgnored) {
  eng::LogCapture capture;
  auto controller = std::make_shared<eng::AnimatorController>("play");
  controller->AddInt("Lane");
  controller->AddState("A", Clip("a", 1, true));
  controller->AddState("B", Clip("b", 1, true));
  eng::Engine engine;
  eng::Animator* animator = Animate(engine, controller, "Boat");

  animator->Play("B");
  EXPECT_EQ(animator->currentStateName(), "B");
  engine.Step(kQuarter);
  animator->Play("B");
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.25f) << "already playing: keeps its time";
  // An explicit start time restarts the state even when it is already playing, unlike the call
  // without one above.
  animator->Play("B", 0);
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0);

  animator->Play("Sail");
  animator->SetInteger("Speed", 2);
  // Lane exists but is an int. A parameter is matched by type as well as name, so this is refused
  // like an unknown one.
  animator->SetBool("Lane", true);
  EXPECT_EQ(animator->GetInteger("Speed"), 0);
  EXPECT_EQ(animator->currentStateName(), "B");
  EXPECT_EQ(capture.Count("Animator on 'Boat': Play: no state 'Sail'"), 1);
  EXPECT_EQ(capture.Count("Animator on 'Boat': SetInteger: no int parameter 'Speed'"), 1);
  EXPECT_EQ(capture.Count("Animator on 'Boat': GetInteger: no int parameter 'Speed'"), 1);
  EXPECT_EQ(capture.Count("Animator on 'Boat': SetBool: no bool parameter 'Lane'"), 1);

  // An animator without a controller has no states or parameters, yet these calls and a step must
  // still run through.
  auto* bare = engine.CreateObject("Bare")->AddComponent<eng::Animator>();
  bare->SetTrigger("Go");
  bare->Play("A");
  engine.Step(kQuarter);
  EXPECT_EQ(bare->currentStateName(), "");
}

TEST(Animator, DisablingStartsOverUnlessTheStateIsKept) {
  auto controller = std::make_shared<eng::AnimatorController>("reset");
  controller->AddInt("Skin", 1);
  controller->AddState("A", Clip("a", 1, true));
  controller->AddState("B", Clip("b", 1, true));
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    eng::Engine engine;
    eng::Animator* animator = Animate(engine, controller);
    // Has to be set before the object is deactivated, since that is when the choice between
    // keeping and resetting matters.
    animator->keepStateOnDisable = keep;
    animator->SetInteger("Skin", 4);
    animator->Play("B");
    engine.Step(kQuarter);

    animator->gameObject().SetActive(false);
    EXPECT_EQ(engine.System<eng::AnimatorSystem>().count(), 0u);
    // Time passes while the object is inactive. The kept state must still read 0.25 afterwards and
    // not 0.5.
    engine.Step(kQuarter);
    animator->gameObject().SetActive(true);
    // Checked with no step in between: the reset or kept state, parameter and time must be in
    // place as soon as the object is active again.
    EXPECT_EQ(animator->currentStateName(), keep ? "B" : "A");
    EXPECT_EQ(animator->GetInteger("Skin"), keep ? 4 : 1);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), keep ? 0.25f : 0);
  }
}

TEST(Animator, UnscaledAnimatorsPlayWhileTimeStands) {
  auto controller = std::make_shared<eng::AnimatorController>("menu");
  controller->AddState("Pulse", Clip("pulse", 1, true));
  eng::Engine engine;
  eng::Animator* game = Animate(engine, controller, "Game");
  eng::Animator* menu = Animate(engine, controller, "Menu");
  menu->unscaledTime = true;
  // Scaled time now stands still, so a quarter-second step moves only the animator on unscaled
  // time. Both share one controller, which shows that progress is held per animator.
  engine.time().timeScale = 0;
  engine.Step(kQuarter);
  EXPECT_FLOAT_EQ(game->normalizedTime(), 0);
  EXPECT_FLOAT_EQ(menu->normalizedTime(), 0.25f);
}

}  // namespace
