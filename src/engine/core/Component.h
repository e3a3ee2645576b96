#pragma once
// Base of every behaviour attached to a scene object.
//
// Lifecycle, as the engine calls it:
//   Awake       once, when the component first exists on an object active in the hierarchy
//   OnEnable    each time it becomes enabled on an active object (right after Awake the first time)
//   Start       once, before its first Update (frame step 3)
//   Update / LateUpdate  every frame while active and enabled
//   OnDisable   when disabled, deactivated, or before destruction
//   OnDestroy   at the end of the frame of its Destroy, if it was ever awake
// Routines stop when the object is deactivated or destroyed, not when the component
// alone is disabled.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {

class GameObject;
class Transform;
class Collider2D;
class Engine;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const { return enabledActive_; }
  bool IsDestroyPending() const { return destroyPending_; }

  // The component's type name for logs (e.g. "Toolbox").
  virtual std::string TypeName() const;

  // Lifecycle, overridden by behaviours.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  // The base versions mark the component, so later frames pass it over.
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDestroy() {}
  // Like Update, the base trigger callbacks mark the component so physics passes it over.
  virtual void OnTriggerEnter2D(Collider2D&);
  virtual void OnTriggerStay2D(Collider2D&);
  bool hearsTriggerEnter() const { return !baseTriggerEnter_; }
  bool hearsTriggerStay() const { return !baseTriggerStay_; }
  virtual void OnApplicationPause(bool) {}

  // Routines: starts at once and runs to its first wait. An empty name is allowed.
  RoutineId StartRoutine(Routine routine, std::string name = {});
  void StopRoutine(std::string_view name);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();
  bool IsRoutineRunning(std::string_view name) const;

  // Timed invocation of a named operation of this component (scaled time).
  void Invoke(std::string_view operation, float delay);
  void InvokeRepeating(std::string_view operation, float delay, float rate);
  void CancelInvoke();
  void CancelInvoke(std::string_view operation);
  bool IsInvoking(std::string_view operation) const;

  // Named operations: the same method reached by Invoke, SendMessage, animation events
  // and scene bindings.
  void RegisterOperation(std::string name, std::function<void()> op);
  bool HasOperation(std::string_view name) const;
  bool CallOperation(std::string_view name);

 private:
  friend class GameObject;
  friend class Engine;

  GameObject* gameObject_ = nullptr;
  uint64_t order_ = 0;
  size_t behaviourIndex_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledActive_ = false;  // OnEnable ran and OnDisable has not
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyPending_ = false;
  bool baseUpdate_ = false;  // its Update is the empty base one
  bool baseLateUpdate_ = false;
  bool baseTriggerEnter_ = false;
  bool baseTriggerStay_ = false;
  std::vector<std::pair<std::string, std::function<void()>>> operations_;
};

}  // namespace eng
