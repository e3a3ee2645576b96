/*
 * Builds the state machine that animators play, taking names from the caller and storing indices
 * in their place. Each call looks its names up in what has been added so far, and a refused
 * addition is logged and leaves the lists as they were. Parameters and states are appended and
 * never removed or reordered, so an index kept in a transition stays right for the controller's
 * life.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/core/Log.h"

namespace eng {
namespace {

bool ModeFits(AnimatorCondition::Mode mode, AnimatorParameterType type) {
  using M = AnimatorCondition::Mode;
  using T = AnimatorParameterType;
  // Equality is refused for floats, and ordering is open to both number types. A mode without a
  // case here would reach the final return, and its transitions would be dropped.
  switch (mode) {
    case M::Equals:
    case M::NotEqual: return type == T::Int;
    case M::Greater:
    case M::Less: return type == T::Int || type == T::Float;
    case M::IsTrue:
    case M::IsFalse: return type == T::Bool;
    case M::Trigger: return type == T::Trigger;
  }
  return false;
}

}  // namespace

// The first definition wins: AddInt("hp", 3) followed by AddFloat("hp", 1) leaves an Int with
// default 3. The public Add methods ignore the result, so the log line is the caller's only sign.
bool AnimatorController::AddParameter(AnimatorParameter p) {
  if (FindParameter(p.name) >= 0) {
    Log::Warning("AnimatorController '" + name_ + "': parameter '" + p.name + "' already exists");
    return false;
  }
  parameters_.push_back(std::move(p));
  return true;
}

void AnimatorController::AddInt(std::string name, int defaultValue) {
  AnimatorParameter p{std::move(name), AnimatorParameterType::Int};
  p.defaultInt = defaultValue;
  AddParameter(std::move(p));
}
void AnimatorController::AddFloat(std::string name, float defaultValue) {
  AnimatorParameter p{std::move(name), AnimatorParameterType::Float};
  p.defaultFloat = defaultValue;
  AddParameter(std::move(p));
}
void AnimatorController::AddBool(std::string name, bool defaultValue) {
  AnimatorParameter p{std::move(name), AnimatorParameterType::Bool};
  p.defaultBool = defaultValue;
  AddParameter(std::move(p));
}
void AnimatorController::AddTrigger(std::string name) {
  AddParameter(AnimatorParameter{std::move(name), AnimatorParameterType::Trigger});
}

void AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed) {
  if (FindState(name) >= 0) {
    Log::Warning("AnimatorController '" + name_ + "': state '" + name + "' already exists");
    return;
  }
  // Negated so that NaN, which fails every comparison, is caught too: -2 and NaN both become 1,
  // while 0 passes and holds the state's time still.
  if (!(speed >= 0)) {
    Log::Warning("AnimatorController '" + name_ + "': state '" + name + "' speed must be 0 or more; using 1");
    speed = 1;
  }
  states_.push_back(AnimatorState{std::move(name), std::move(clip), speed, {}});
  // The index is negative only until the first state arrives, so 0 is the state just pushed.
  if (defaultState_ < 0) defaultState_ = 0;
}

void AnimatorController::SetDefaultState(std::string_view name) {
  int s = FindState(name);
  if (s < 0) {
    Log::Warning("AnimatorController '" + name_ + "': no state '" + std::string(name) + "' to be the default");
    return;
  }
  defaultState_ = s;
}

// Writes the target and each parameterIndex in place, whatever the caller had set there. A failure
// can leave some conditions resolved and others not; both callers then discard the list. The
// source name serves only the log label.
bool AnimatorController::Resolve(std::string_view from, std::string_view to,
                                 std::vector<AnimatorCondition>& conditions, int& target) {
  std::string label = "AnimatorController '" + name_ + "': transition " + std::string(from) + " -> " +
                      std::string(to);
  target = FindState(to);
  if (target < 0) {
    Log::Warning(label + " dropped: no state '" + std::string(to) + "'");
    return false;
  }
  for (AnimatorCondition& c : conditions) {
    c.parameterIndex = FindParameter(c.parameter);
    if (c.parameterIndex < 0) {
      Log::Warning(label + " dropped: no parameter '" + c.parameter + "'");
      return false;
    }
    // The negative index was ruled out just above, so this lookup stays in range.
    if (!ModeFits(c.mode, parameters_[c.parameterIndex].type)) {
      Log::Warning(label + " dropped: condition does not fit the type of '" + c.parameter + "'");
      return false;
    }
  }
  return true;
}

bool AnimatorController::AddTransition(std::string_view from, std::string_view to,
                                       std::vector<AnimatorCondition> conditions, TransitionOptions options) {
  // With states idle and run added in that order, idle -> run is stored in states_[0] with target
  // 1. The source is checked first, so when both names are unknown only the source is logged.
  int source = FindState(from);
  if (source < 0) {
    Log::Warning("AnimatorController '" + name_ + "': transition " + std::string(from) + " -> " +
                 std::string(to) + " dropped: no state '" + std::string(from) + "'");
    return false;
  }
  int target = -1;
  if (!Resolve(from, to, conditions, target)) return false;
  states_[source].transitions.push_back(AnimatorTransition{target, std::move(conditions), options});
  return true;
}

bool AnimatorController::AddAnyStateTransition(std::string_view to, std::vector<AnimatorCondition> conditions,
                                               TransitionOptions options) {
  int target = -1;
  // "Any State" is only label text here and is never looked up as a state.
  if (!Resolve("Any State", to, conditions, target)) return false;
  anyState_.push_back(AnimatorTransition{target, std::move(conditions), options});
  return true;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return int(i);
  return -1;
}

int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return int(i);
  return -1;
}

}  // namespace eng
