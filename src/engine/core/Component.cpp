/*
 * Supplies the shared machinery behind a behaviour: its frame and trigger defaults, its enabled
 * switch, and the routines and delayed calls it can start. The component keeps only flags and a
 * table of named operations; routines and timed calls are handed to the engine reached through its
 * game object, with the component passed along as their owner. Timed calls are checked against the
 * operation table first, so an operation has to be registered before it can be scheduled.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

// Reaching this body shows that the class has no override, and the flag records it. An override
// must not call up to it, or the component is marked as having no Update of its own.
void Component::Update() { baseUpdate_ = true; }
void Component::LateUpdate() { baseLateUpdate_ = true; }
void Component::OnTriggerEnter2D(Collider2D&) { baseTriggerEnter_ = true; }
void Component::OnTriggerStay2D(Collider2D&) { baseTriggerStay_ = true; }

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }

std::string Component::TypeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so the owner releases it with free rather
  // than delete.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                   std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  // The wish is recorded even while the object is inactive; the engine is told only when the
  // object is active and the component is not awaiting destruction.
  enabled_ = on;
  if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyPending_) return;
  Engine& e = gameObject_->engine();
  if (on)
    e.EnableComponent(this);
  else
    e.DisableComponent(this);
}

RoutineId Component::StartRoutine(Routine routine, std::string name) {
  if (!gameObject_ || !gameObject_->activeInHierarchy()) {
    Log::Warning("Routine '" + name + "' couldn't be started because the object '" +
                 (gameObject_ ? gameObject_->name() : std::string("?")) + "' is inactive");
    return {};
  }
  return gameObject_->engine().routines().Start(this, std::move(routine), std::move(name));
}

void Component::StopRoutine(std::string_view name) { gameObject_->engine().routines().StopNamed(this, name); }
void Component::StopRoutine(RoutineId id) { gameObject_->engine().routines().Stop(id); }
void Component::StopAllRoutines() { gameObject_->engine().routines().StopAll(this); }
bool Component::IsRoutineRunning(std::string_view name) const {
  return gameObject_->engine().routines().IsRunning(this, name);
}

void Component::Invoke(std::string_view operation, float delay) {
  if (!HasOperation(operation)) {
    Log::Warning("Invoke: '" + std::string(operation) + "' is not an operation of " + TypeName());
    return;
  }
  Engine& e = gameObject_->engine();
  // The due time is absolute: at time 10 a delay of 2.5 gives 12.5. The 0 and false make it a
  // single call.
  e.invoker().Add(this, operation, e.time().time + delay, 0, false);
}

void Component::InvokeRepeating(std::string_view operation, float delay, float rate) {
  if (!HasOperation(operation)) {
    Log::Warning("InvokeRepeating: '" + std::string(operation) + "' is not an operation of " + TypeName());
    return;
  }
  // Only the rate is checked; the delay goes through as given.
  if (rate <= 0) {
    Log::Warning("InvokeRepeating: rate must be above 0 for '" + std::string(operation) + "'");
    return;
  }
  Engine& e = gameObject_->engine();
  e.invoker().Add(this, operation, e.time().time + delay, rate, true);
}

void Component::CancelInvoke() { gameObject_->engine().invoker().CancelAll(this); }
void Component::CancelInvoke(std::string_view operation) { gameObject_->engine().invoker().Cancel(this, operation); }
bool Component::IsInvoking(std::string_view operation) const {
  return gameObject_->engine().invoker().IsInvoking(this, operation);
}

void Component::RegisterOperation(std::string name, std::function<void()> op) {
  for (auto& [n, fn] : operations_)
    if (n == name) {
      // Registering a name again replaces its function in place, so names stay unique and the
      // first match is the only one.
      fn = std::move(op);
      return;
    }
  operations_.emplace_back(std::move(name), std::move(op));
}

bool Component::HasOperation(std::string_view name) const {
  for (auto& [n, fn] : operations_)
    if (n == name) return true;
  return false;
}

// The result tells whether the name was found, not how the operation fared.
bool Component::CallOperation(std::string_view name) {
  for (auto& [n, fn] : operations_)
    if (n == name) {
      fn();
      return true;
    }
  return false;
}

}  // namespace eng
