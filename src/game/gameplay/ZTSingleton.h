#pragma once
// The silent singleton base of the shared services (time, ads): same life cycle as
// Singleton, no log lines and no check for several instances.
#include <mutex>

#include "engine/Engine.h"
#include "engine/Ref.h"
#include "engine/Singletons.h"
#include "game/gameplay/TypeName.h"

namespace ZT {

template <class T>
class ZTSingleton : public eng::Component {
 public:
  static T* Instance() {
    RegisterReset();
    if (applicationIsQuitting) return nullptr;
    std::lock_guard<std::mutex> lock(_lock);
    if (T* live = _instance.Get()) return live;
    eng::Engine& engine = eng::Engine::Current();
    _instance = engine.FindObjectOfType<T>();
    if (!_instance) {
      eng::GameObject* obj = engine.CreateObject("(singleton) " + TypeNameOf<T>());
      _instance = obj->AddComponent<T>();
      engine.DontDestroyOnLoad(obj);
    }
    return _instance.Get();
  }

  static bool IsQuitting() { return applicationIsQuitting; }

 protected:
  virtual void OnSingletonDestroy() {}

 private:
  void OnDestroy() final {
    RegisterReset();
    applicationIsQuitting = true;
    OnSingletonDestroy();
  }

  static void RegisterReset() {
    static bool registered = [] {
      eng::SingletonRegistry::Add([] {
        _instance.Reset();
        applicationIsQuitting = false;
      });
      return true;
    }();
    (void)registered;
  }

  static inline eng::Ref<T> _instance;
  static inline std::mutex _lock;
  static inline bool applicationIsQuitting = false;
};

}  // namespace ZT
