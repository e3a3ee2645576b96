#pragma once
// Plays an AnimatorController on its object. The AnimatorSystem advances it at frame
// step 6 while it is enabled on an active object.
//
// Rules, per update:
//  1 transitions are evaluated once, any-state ones first, each list in order; the first
//    whose conditions hold is taken at once (no blending) and consumes its triggers;
//  2 the state's time advances by dt * speed * the state's speed;
//  3 the clip is sampled at that time (wrapped when it loops, held at the end otherwise)
//    and written to its targets, looked up by path on the first update in a state;
//  4 the clip's events between the previous time and this one fire once per pass,
//    including the ones a long frame jumps over and the ones crossed by a loop wrap
//    (at most kMaxEventPasses passes a frame). An event at 0 fires on entering.
// A trigger stays pending until a transition consumes it or ResetTrigger clears it.
// Unknown parameters and states are logged and ignored. Being disabled resets the
// state and the parameters to the controller's defaults, unless keepStateOnDisable.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {

class GameObject;
class SpriteRenderer;

class Animator : public Component {
 public:
  static constexpr int kMaxEventPasses = 16;

  // Starts in the controller's default state with its default parameter values.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

  float speed = 1;             // below 0 counts as 0
  bool unscaledTime = false;   // keeps playing while the game's time scale is 0
  bool keepStateOnDisable = false;

  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerPending(std::string_view name) const;

  // Switches now; a state already playing keeps its time.
  void Play(std::string_view state);
  // Switches now, starting at the given normalised time.
  void Play(std::string_view state, float normalizedTime);

  // "" without a controller.
  const std::string& currentStateName() const;
  bool IsInState(std::string_view state) const { return currentStateName() == state; }
  // Seconds in the state over the state's duration; goes past 1 as it keeps playing.
  float normalizedTime() const;

  // One update (called by the AnimatorSystem).
  void Advance(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimatorSystem;

  struct Value {
    int i = 0;
    float f = 0;
    bool b = false;
    bool isInt = false;  // the parameter's type, kept here: the conditions read it every frame
  };
  struct Binding {
    Ref<GameObject> object;
    Ref<SpriteRenderer> renderer;
  };

  int Parameter(std::string_view name, AnimatorParameterType type, std::string_view verb) const;
  // Every change of a parameter goes through here.
  Value& Write(int index);
  void ResetToDefaults();
  void EnterState(int state, float normalizedTime);
  bool ConditionsHold(const AnimatorTransition& t) const;
  bool ExitTimeReached(const AnimatorTransition& t) const;
  bool EvaluateTransitions();
  void Take(const AnimatorTransition& t);
  void Bind(const AnimationClip& clip);
  // Both return false when a callback changed the state or removed this animator.
  bool Apply(const AnimationClip& clip, double time, uint64_t serial);
  bool FireEvents(const AnimationClip& clip, double from, double to, bool fromStart, uint64_t serial);
  bool StillCurrent(HandleId self, uint64_t serial) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Value> values_;
  int state_ = -1;
  double time_ = 0;          // seconds in the state
  double previousTime_ = 0;  // before the last advance
  bool fromStart_ = false;   // nothing played in this state yet
  bool bound_ = false;
  uint64_t serial_ = 0;      // changes on every state entry
  uint64_t valuesVersion_ = 0;  // changes on every parameter write
  // The state entry and parameter writes at which no transition held and none has an
  // exit time: until either changes, none will.
  uint64_t settledSerial_ = ~uint64_t{0};
  uint64_t settledVersion_ = ~uint64_t{0};
  std::vector<Binding> bindings_;  // one per track of the current clip
  std::vector<const AnimationTrack*> warned_;
  size_t systemSlot_ = 0;
  bool registered_ = false;
};

}  // namespace eng
