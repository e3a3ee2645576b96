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
    Slot::RegisterReset();
    if (Slot::applicationIsQuitting) return nullptr;
    std::lock_guard<std::mutex> guard(Slot::lock);
    if (T* live = Slot::instance.Get()) return live;
    eng::Engine& engine = eng::Engine::Current();
    Slot::instance = engine.FindObjectOfType<T>();
    if (!Slot::instance) return Slot::CreateSurvivor(engine);
    return Slot::instance.Get();
  }

  static bool IsQuitting() { return Slot::applicationIsQuitting; }

 protected:
  virtual void OnSingletonDestroy() {}

 private:
  void OnDestroy() final {
    Slot::RegisterReset();
    Slot::applicationIsQuitting = true;
    OnSingletonDestroy();
  }
};

}  // namespace ZT
