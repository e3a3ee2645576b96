#pragma once
// An animator controller is shared data: parameters with defaults, states (a clip and a
// speed) and the transitions between them. Animators hold it as shared const data and
// keep their own parameter values and current state.
//
// Rules:
//  - Build parameters first, then states, then transitions: names are resolved when a
//    transition is added. A transition naming an unknown state or parameter, or a
//    condition that does not fit its parameter's type, is logged and dropped.
//  - All conditions of a transition must hold (an empty list always holds). With an exit
//    time it is also held back until the state's normalised time reaches exitTime (for a
//    looping state and exitTime below 1, that point in every loop).
//  - Int takes Equals, NotEqual, Greater, Less; float takes Greater, Less; bool takes
//    IsTrue, IsFalse; a trigger takes Trigger, and the transition taken consumes it.
//  - The first state added is the default one unless SetDefaultState says otherwise.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace eng {

enum class AnimatorParameterType { Int, Float, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type;
  int defaultInt = 0;
  float defaultFloat = 0;
  bool defaultBool = false;
};

struct AnimatorCondition {
  enum class Mode { Equals, NotEqual, Greater, Less, IsTrue, IsFalse, Trigger };
  std::string parameter;
  Mode mode;
  float threshold = 0;
  int parameterIndex = -1;  // resolved by the controller

  static AnimatorCondition Equals(std::string p, int v) { return {std::move(p), Mode::Equals, float(v)}; }
  static AnimatorCondition NotEqual(std::string p, int v) { return {std::move(p), Mode::NotEqual, float(v)}; }
  static AnimatorCondition Greater(std::string p, float v) { return {std::move(p), Mode::Greater, v}; }
  static AnimatorCondition Less(std::string p, float v) { return {std::move(p), Mode::Less, v}; }
  static AnimatorCondition IsTrue(std::string p) { return {std::move(p), Mode::IsTrue}; }
  static AnimatorCondition IsFalse(std::string p) { return {std::move(p), Mode::IsFalse}; }
  static AnimatorCondition Trigger(std::string p) { return {std::move(p), Mode::Trigger}; }
};

struct TransitionOptions {
  bool hasExitTime = false;
  float exitTime = 1;  // normalised
  // Any-state transitions only: whether one may re-enter the state it leads to. When it
  // may not, it is skipped there and its trigger stays pending.
  bool canTransitionToSelf = false;
};

struct AnimatorTransition {
  int target;  // state index
  std::vector<AnimatorCondition> conditions;
  TransitionOptions options;
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // may be empty
  float speed = 1;
  std::vector<AnimatorTransition> transitions;  // in evaluation order

  // Seconds that make normalised time 1: a state without a clip, or with a clip of
  // length 0, counts as one second long.
  float duration() const { return clip && clip->length() > 0 ? clip->length() : 1.0f; }
  bool loops() const { return clip && clip->loop(); }
};

class AnimatorController {
 public:
  explicit AnimatorController(std::string name = {}) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }

  void AddInt(std::string name, int defaultValue = 0);
  void AddFloat(std::string name, float defaultValue = 0);
  void AddBool(std::string name, bool defaultValue = false);
  void AddTrigger(std::string name);

  void AddState(std::string name, std::shared_ptr<const AnimationClip> clip = nullptr, float speed = 1);
  void SetDefaultState(std::string_view name);

  // False (and a log line) when the transition was dropped.
  bool AddTransition(std::string_view from, std::string_view to, std::vector<AnimatorCondition> conditions,
                     TransitionOptions options = {});
  bool AddAnyStateTransition(std::string_view to, std::vector<AnimatorCondition> conditions,
                             TransitionOptions options = {});

  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorState>& states() const { return states_; }
  const std::vector<AnimatorTransition>& anyStateTransitions() const { return anyState_; }
  int defaultState() const { return defaultState_; }  // -1 while there are no states

  int FindParameter(std::string_view name) const;
  int FindState(std::string_view name) const;

 private:
  bool AddParameter(AnimatorParameter p);
  bool Resolve(std::string_view from, std::string_view to, std::vector<AnimatorCondition>& conditions,
               int& target);

  std::string name_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> anyState_;
  int defaultState_ = -1;
};

}  // namespace eng
