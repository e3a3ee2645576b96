#pragma once
// The silent singleton base of the shared services (time, ads): same life cycle as
// Singleton, no log lines and no check for several instances.
#include "engine/core/Engine.h"
#include "game/gameplay/SingletonSlot.h"

namespace ZT {

template <class T>
class ZTSingleton : public eng::Component {
  using Slot = SingletonSlot<T>;

 public:
  static T* Instance() {
    eng::Engine& engine = eng::Engine::Current();
    Slot& slot = Slot::Of(engine);
    if (slot.applicationIsQuitting) return nullptr;
    std::lock_guard<std::mutex> guard(slot.lock);
    if (T* live = slot.instance.Get()) return live;
    slot.instance = engine.FindObjectOfType<T>();
    if (!slot.instance) return slot.CreateSurvivor(engine);
    return slot.instance.Get();
  }

  static bool IsQuitting() { return Slot::Of(eng::Engine::Current()).applicationIsQuitting; }

 protected:
  virtual void OnSingletonDestroy() {}

 private:
  void OnDestroy() final {
    Slot::Of(gameObject().engine()).applicationIsQuitting = true;
    OnSingletonDestroy();
  }
};

}  // namespace ZT
