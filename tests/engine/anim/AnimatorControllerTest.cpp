/*
 * Feeds AnimatorController wrong names, unfitting conditions and duplicates, and checks that each
 * is refused with one log line while what was there before stays as it was. No engine or Animator
 * takes part, so these rules hold while the controller is being built. States and parameters have
 * to be added before the transitions that name them.
 */
#include "engine/anim/AnimatorController.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"

namespace {

using Cond = eng::AnimatorCondition;

TEST(AnimatorController, TransitionsWithBadReferencesAreDroppedAndLogged) {
  struct Case {
    const char* from;  // nullptr: any state
    const char* to;
    Cond condition;
    // The message after the controller's prefix; it also labels the case in a failure.
    std::string log;
  };
  // The first three name a missing state, the fourth a missing parameter. The last three name a
  // parameter that exists but has the wrong type: Equals on a float, Greater on a bool, IsTrue on
  // a trigger.
  const Case cases[] = {
      {"Nope", "Idle", Cond::Trigger("Go"), "transition Nope -> Idle dropped: no state 'Nope'"},
      {"Idle", "Nope", Cond::Trigger("Go"), "transition Idle -> Nope dropped: no state 'Nope'"},
      {nullptr, "Nope", Cond::Trigger("Go"), "transition Any State -> Nope dropped: no state 'Nope'"},
      {"Idle", "Run", Cond::Trigger("Stop"), "transition Idle -> Run dropped: no parameter 'Stop'"},
      {"Idle", "Run", Cond::Equals("Speed", 1),
       "transition Idle -> Run dropped: condition does not fit the type of 'Speed'"},
      {"Idle", "Run", Cond::Greater("Grounded", 0),
       "transition Idle -> Run dropped: condition does not fit the type of 'Grounded'"},
      {"Idle", "Run", Cond::IsTrue("Go"), "transition Idle -> Run dropped: condition does not fit the type of 'Go'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    // A new capture for each case, so the count of 1 below belongs to this case alone.
    eng::LogCapture capture;
    eng::AnimatorController controller("hero");
    controller.AddTrigger("Go");
    controller.AddFloat("Speed");
    controller.AddBool("Grounded");
    controller.AddState("Idle");
    controller.AddState("Run");
    bool added = c.from ? controller.AddTransition(c.from, c.to, {c.condition})
                        : controller.AddAnyStateTransition(c.to, {c.condition});
    EXPECT_FALSE(added);
    EXPECT_EQ(capture.Count("AnimatorController 'hero': " + c.log), 1);
    // State 0 is Idle, the start of every case with a valid origin, so nothing may have been left
    // on it.
    EXPECT_TRUE(controller.states()[0].transitions.empty());
    EXPECT_TRUE(controller.anyStateTransitions().empty());
  }
}

TEST(AnimatorController, DefaultStateAndDuplicates) {
  eng::LogCapture capture;
  eng::AnimatorController controller("shark");
  // With no states yet there is no index to give, hence -1.
  EXPECT_EQ(controller.defaultState(), -1);
  controller.AddState("Swim");
  controller.AddState("Fall");
  EXPECT_EQ(controller.defaultState(), 0) << "the first state, until told otherwise";
  controller.SetDefaultState("Fall");
  EXPECT_EQ(controller.defaultState(), 1);
  // An unknown name leaves the earlier choice alone: Fall, index 1, stays the default.
  controller.SetDefaultState("Fly");
  EXPECT_EQ(controller.defaultState(), 1);

  controller.AddState("Swim");
  controller.AddInt("Lane");
  // The first declaration wins even when the second has another type, so Lane remains an Int.
  controller.AddBool("Lane");
  EXPECT_EQ(controller.states().size(), 2u);
  ASSERT_EQ(controller.parameters().size(), 1u);
  EXPECT_EQ(controller.parameters()[0].type, eng::AnimatorParameterType::Int);
  EXPECT_EQ(capture.Count("AnimatorController 'shark': no state 'Fly' to be the default"), 1);
  EXPECT_EQ(capture.Count("AnimatorController 'shark': state 'Swim' already exists"), 1);
  EXPECT_EQ(capture.Count("AnimatorController 'shark': parameter 'Lane' already exists"), 1);
}

}  // namespace
