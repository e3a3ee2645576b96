/*
 * Runs a state machine whose states play keyframed clips on the animated object and those below
 * it. AnimatorSystem holds the animator while it is enabled; each Advance takes at most one
 * transition, moves the state's time, applies the clip's pose and then fires the events passed.
 * Parameter writes go through Write, which raises valuesVersion_, and entering a state raises
 * serial_. EvaluateTransitions uses both counters to skip checks that cannot turn out differently,
 * while Apply and FireEvents use serial_ to stop when a callback has changed the state under them.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {
namespace {

// currentStateName returns a reference, so the empty name needs an object that outlives the call.
const std::string kNoState;

const char* TypeWord(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "?";
}

bool NeedsRenderer(AnimatedProperty p) {
  return p == AnimatedProperty::Sprite || p == AnimatedProperty::Color || p == AnimatedProperty::Alpha;
}

}  // namespace

// ---- controller and parameters ------------------------------------------------

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  // The entries are addresses of tracks in the old controller's clips; a new controller gets its
  // own warnings.
  warned_.clear();
  ResetToDefaults();
}

// The one way to change a value after setup: raising the version makes EvaluateTransitions look
// again. The index must be valid, since it is not checked here.
Animator::Value& Animator::Write(int index) {
  ++valuesVersion_;
  return values_[size_t(index)];
}

// Rebuilds values_ in the order of the controller's parameters, so one index serves both lists.
// Raising serial_ also stops an Apply or FireEvents that is still running further up the stack.
void Animator::ResetToDefaults() {
  values_.clear();
  ++valuesVersion_;
  state_ = -1;
  bindings_.clear();
  bound_ = false;
  ++serial_;
  if (!controller_) return;
  for (const AnimatorParameter& p : controller_->parameters()) {
    Value v;
    v.i = p.defaultInt;
    v.f = p.defaultFloat;
    // Only a Bool takes its default; a trigger always begins unset.
    v.b = p.type == AnimatorParameterType::Bool && p.defaultBool;
    v.isInt = p.type == AnimatorParameterType::Int;
    values_.push_back(v);
  }
  // Without a default state, state_ stays -1 and Advance does nothing until Play picks one.
  if (controller_->defaultState() >= 0) EnterState(controller_->defaultState(), 0);
}

// Finds the index in values_ for a name of the given type. A name that exists with another type
// counts as missing: the call logs and returns -1, on which setters do nothing and getters return
// 0 or false.
int Animator::Parameter(std::string_view name, AnimatorParameterType type, std::string_view verb) const {
  int index = controller_ ? controller_->FindParameter(name) : -1;
  if (index >= 0 && controller_->parameters()[index].type == type) return index;
  Log::Warning("Animator on '" + gameObject().name() + "': " + std::string(verb) + ": no " + TypeWord(type) +
               " parameter '" + std::string(name) + "'");
  return -1;
}

void Animator::SetInteger(std::string_view name, int value) {
  if (int i = Parameter(name, AnimatorParameterType::Int, "SetInteger"); i >= 0) Write(i).i = value;
}
int Animator::GetInteger(std::string_view name) const {
  int i = Parameter(name, AnimatorParameterType::Int, "GetInteger");
  return i >= 0 ? values_[i].i : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (int i = Parameter(name, AnimatorParameterType::Float, "SetFloat"); i >= 0) Write(i).f = value;
}
float Animator::GetFloat(std::string_view name) const {
  int i = Parameter(name, AnimatorParameterType::Float, "GetFloat");
  return i >= 0 ? values_[i].f : 0;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (int i = Parameter(name, AnimatorParameterType::Bool, "SetBool"); i >= 0) Write(i).b = value;
}
bool Animator::GetBool(std::string_view name) const {
  int i = Parameter(name, AnimatorParameterType::Bool, "GetBool");
  return i >= 0 && values_[i].b;
}
void Animator::SetTrigger(std::string_view name) {
  if (int i = Parameter(name, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0) Write(i).b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (int i = Parameter(name, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0) Write(i).b = false;
}
bool Animator::IsTriggerPending(std::string_view name) const {
  int i = Parameter(name, AnimatorParameterType::Trigger, "IsTriggerPending");
  return i >= 0 && values_[i].b;
}

// ---- states ---------------------------------------------------------------------

void Animator::Play(std::string_view state) {
  int s = controller_ ? controller_->FindState(state) : -1;
  // Playing the current state again does not restart it. The test for s >= 0 lets an unknown name
  // through while state_ is also -1, so the other overload logs it.
  if (s == state_ && s >= 0) return;
  Play(state, 0);
}

// Unlike the overload above, this restarts the state even when it is the current one. The pose
// changes only at the next Advance.
void Animator::Play(std::string_view state, float normalizedTime) {
  int s = controller_ ? controller_->FindState(state) : -1;
  if (s < 0) {
    Log::Warning("Animator on '" + gameObject().name() + "': Play: no state '" + std::string(state) + "'");
    return;
  }
  if (!std::isfinite(normalizedTime) || normalizedTime < 0) normalizedTime = 0;
  EnterState(s, normalizedTime);
}

const std::string& Animator::currentStateName() const {
  return state_ >= 0 ? controller_->states()[state_].name : kNoState;
}

float Animator::normalizedTime() const {
  // Counts whole loops too: a looping state of duration 2 at time 5 gives 2.5.
  return state_ >= 0 ? float(time_ / controller_->states()[state_].duration()) : 0;
}

void Animator::EnterState(int state, float normalizedTime) {
  state_ = state;
  // Both times start equal, so no stretch of the former state's time leaks into exit times or
  // events. Entering at 0.5 with a duration of 2 starts at 1.
  time_ = previousTime_ = double(normalizedTime) * controller_->states()[state].duration();
  // Lets FireEvents include an event lying exactly on the starting time, which its window would
  // otherwise leave out.
  fromStart_ = true;
  bound_ = false;
  ++serial_;
}

// ---- transitions ------------------------------------------------------------------

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  using M = AnimatorCondition::Mode;
  // All conditions must hold, and an empty list does, leaving the decision to the exit time.
  // Triggers are only read here; Take clears them.
  for (const AnimatorCondition& c : t.conditions) {
    const Value& v = values_[c.parameterIndex];
    // Greater and Less work for both number types through this; Equals and NotEqual compare the
    // integer with the threshold cut to an int.
    float number = v.isInt ? float(v.i) : v.f;
    bool ok = false;
    switch (c.mode) {
      case M::Equals: ok = v.i == int(c.threshold); break;
      case M::NotEqual: ok = v.i != int(c.threshold); break;
      case M::Greater: ok = number > c.threshold; break;
      case M::Less: ok = number < c.threshold; break;
      case M::IsTrue:
      case M::Trigger: ok = v.b; break;
      case M::IsFalse: ok = !v.b; break;
    }
    if (!ok) return false;
  }
  return true;
}

bool Animator::ExitTimeReached(const AnimatorTransition& t) const {
  if (!t.options.hasExitTime) return true;
  const AnimatorState& s = controller_->states()[state_];
  const double exit = t.options.exitTime;
  const double now = time_ / s.duration();
  if (now < exit) return false;
  // With an exit point of 1 or more, or without looping, having once reached it is enough.
  if (!s.loops() || exit >= 1) return true;
  // Every loop passes its exit point again; a long frame may have stepped over it.
  const double before = previousTime_ / s.duration();
  // Takes the later part of the current loop, or a step across the exit point. With exit 0.25,
  // going from 0.2 to 1.1 leaves a fraction of 0.1, but floor(0.85) = 0 exceeds floor(-0.05) = -1,
  // so it counts.
  return now - std::floor(now) >= exit || std::floor(now - exit) > std::floor(before - exit);
}

bool Animator::EvaluateTransitions() {
  // Nothing held last time, and without exit times only a parameter or the state can
  // change that.
  if (settledSerial_ == serial_ && settledVersion_ == valuesVersion_) return false;
  // Set when a transition that was looked at has an exit time. Its answer can change as time
  // passes, so the result must not be remembered.
  bool timed = false;
  // Transitions from any state come before the state's own, and within each list the first that
  // holds wins.
  for (const AnimatorTransition& t : controller_->anyStateTransitions()) {
    // Skipping these before the timed check is fine for the remembered result, because another
    // state means another serial_.
    if (t.target == state_ && !t.options.canTransitionToSelf) continue;
    timed = timed || t.options.hasExitTime;
    // Both only look; the conditions fail sooner, most frames.
    if (ConditionsHold(t) && ExitTimeReached(t)) {
      Take(t);
      return true;
    }
  }
  for (const AnimatorTransition& t : controller_->states()[state_].transitions) {
    timed = timed || t.options.hasExitTime;
    if (ConditionsHold(t) && ExitTimeReached(t)) {
      Take(t);
      return true;
    }
  }
  if (!timed) {
    settledSerial_ = serial_;
    settledVersion_ = valuesVersion_;
  }
  return false;
}

void Animator::Take(const AnimatorTransition& t) {
  // Uses up only the triggers this transition asked for; others stay pending for a later one.
  for (const AnimatorCondition& c : t.conditions)
    if (c.mode == AnimatorCondition::Mode::Trigger) Write(c.parameterIndex).b = false;
  EnterState(t.target, 0);
}

// ---- playing ------------------------------------------------------------------------

void Animator::Advance(float dt) {
  if (!controller_ || state_ < 0) return;
  // Callbacks below may swap the controller or destroy us: hold what we walk.
  std::shared_ptr<const AnimatorController> controller = controller_;
  // Runs before time moves, so exit times are judged on the last frame's step, and a state entered
  // here already plays this frame's dt.
  EvaluateTransitions();
  const AnimatorState& state = controller->states()[state_];
  // A negative animator speed counts as 0. With speed 2, a state speed of 0.5 and dt 0.1, the
  // state moves on by 0.1.
  const double rate = double(std::max(speed, 0.0f)) * state.speed;
  // A zero, negative or non-finite dt leaves time where it is, but the pose is still applied.
  const double step = std::isfinite(dt) && dt > 0 ? dt * rate : 0;
  previousTime_ = time_;
  time_ += step;
  const bool fromStart = fromStart_;
  fromStart_ = false;
  if (!state.clip) return;
  std::shared_ptr<const AnimationClip> clip = state.clip;
  // Read after the transitions, so only changes made by callbacks from here on count as
  // interruptions.
  const uint64_t serial = serial_;
  // False means a callback changed or ended this animator; it may be destroyed, so no member is
  // touched after it.
  if (!Apply(*clip, time_, serial)) return;
  FireEvents(*clip, previousTime_, time_, fromStart, serial);
}

// Makes one binding per track, empty ones included, because Apply pairs tracks and bindings by
// index. Missing targets are logged once per track, not at each new entry into the state.
void Animator::Bind(const AnimationClip& clip) {
  bindings_.clear();
  for (const AnimationTrack& track : clip.tracks()) {
    Binding b;
    Transform* target = track.path.empty() ? &transform() : transform().Find(track.path);
    bool warned = std::find(warned_.begin(), warned_.end(), &track) != warned_.end();
    if (!target) {
      if (!warned) {
        warned_.push_back(&track);
        Log::Warning("Animator on '" + gameObject().name() + "': clip '" + clip.name() + "' has no object at '" +
                     track.path + "'");
      }
    } else {
      b.object = &target->gameObject();
      if (NeedsRenderer(track.property)) {
        b.renderer = target->gameObject().GetComponent<SpriteRenderer>();
        if (!b.renderer && !warned) {
          warned_.push_back(&track);
          Log::Warning("Animator on '" + gameObject().name() + "': clip '" + clip.name() + "' animates '" +
                       target->gameObject().name() + "', which has no SpriteRenderer");
        }
      }
    }
    bindings_.push_back(b);
  }
  bound_ = true;
}

bool Animator::StillCurrent(HandleId self, uint64_t serial) const {
  // The handle is resolved first: if the animator is gone, the && stops before any member of it is
  // read.
  return Object::Resolve(self) == this && serial_ == serial && isActiveAndEnabled() && !IsDestroyPending();
}

bool Animator::Apply(const AnimationClip& clip, double time, uint64_t serial) {
  if (!bound_) Bind(clip);
  const double length = clip.length();
  float t = 0;
  // A looping clip wraps and others hold their last pose: at time 2.5 with length 1, the first
  // samples 0.5 and the second 1.
  if (length > 0) t = float(clip.loop() ? std::fmod(time, length) : std::min(time, length));
  const HandleId self = Handle();
  const auto& tracks = clip.tracks();
  for (size_t i = 0; i < tracks.size() && i < bindings_.size(); ++i) {
    const AnimationTrack& track = tracks[i];
    // Held by handle, so an object destroyed since Bind comes back null and its track is skipped.
    GameObject* obj = bindings_[i].object.Get();
    if (!obj) continue;
    SpriteRenderer* renderer = bindings_[i].renderer.Get();
    switch (track.property) {
      case AnimatedProperty::LocalPosition: obj->transform().SetLocalPosition(track.SampleVector(t)); break;
      case AnimatedProperty::LocalScale: obj->transform().SetLocalScale(track.SampleVector(t)); break;
      case AnimatedProperty::Color:
        if (renderer) renderer->SetColor(track.SampleColor(t));
        break;
      case AnimatedProperty::Alpha:
        if (renderer) {
          // Starts from the present colour so that red, green and blue survive.
          Color c = renderer->color();
          c.a = track.SampleFloat(t);
          renderer->SetColor(c);
        }
        break;
      case AnimatedProperty::Sprite:
        if (renderer && renderer->sprite != track.SampleSprite(t)) renderer->sprite = track.SampleSprite(t);
        break;
      case AnimatedProperty::Active:
        // SetActive can run callbacks, so it is called only on a real change, and the animator is
        // checked right after. Switching off its own object ends the pass here and fires no events
        // this frame.
        if (obj->activeSelf() != track.SampleFlag(t)) {
          obj->SetActive(track.SampleFlag(t));
          if (!StillCurrent(self, serial)) return false;
        }
        break;
    }
  }
  return true;
}

// Sends the events between two state times, in time order. Returns false as soon as a handler has
// made the animator stop or enter another state, leaving the rest unsent.
bool Animator::FireEvents(const AnimationClip& clip, double from, double to, bool fromStart, uint64_t serial) {
  const auto& events = clip.events();
  if (events.empty() || to < from) return true;
  const HandleId self = Handle();
  // The start is left out and the end included, so an event on the border of two frames fires
  // once, in the earlier frame.
  auto inWindow = [&](double at) { return (at > from || (fromStart && at >= from)) && at <= to; };
  auto fire = [&](const AnimationEvent& e) {
    gameObject().SendMessage(e.operation);
    return StillCurrent(self, serial);
  };
  const double length = clip.length();
  if (!clip.loop() || length <= 0) {
    for (const AnimationEvent& e : events)
      if (inWindow(e.time) && !fire(e)) return false;
    return true;
  }
  // Pass k of a looping clip plays clip time 0..length at state time k * length.
  double lastPass = std::floor(to / length);
  // After a very long frame only the last kMaxEventPasses passes are walked and older events are
  // dropped. Below that cap, going from 0.9 to 2.1 with length 1 walks passes 0 to 2: an event at
  // 0.5 fires once, at 1.5, and one at 0 fires twice, at 1 and 2.
  double firstPass = std::max(std::floor(from / length), lastPass - (kMaxEventPasses - 1));
  for (double pass = firstPass; pass <= lastPass; ++pass)
    for (const AnimationEvent& e : events)
      if (inWindow(pass * length + e.time) && !fire(e)) return false;
  return true;
}

// ---- lifecycle ------------------------------------------------------------------------

void Animator::OnEnable() { gameObject().engine().System<AnimatorSystem>().Register(this); }

void Animator::OnDisable() {
  gameObject().engine().System<AnimatorSystem>().Unregister(this);
  // Unless told to keep its state, the animator forgets parameters and pending triggers, and
  // starts from the default state when enabled again. An object about to be destroyed skips that
  // work.
  if (!keepStateOnDisable && !IsDestroyPending()) ResetToDefaults();
}

}  // namespace eng
