#pragma once
// The game's singleton base: one live T reachable through Instance, created on first
// use when the scenes hold none. Once the instance is destroyed the type is closed and
// Instance returns null for the rest of the run. Logs what it does.
#include <mutex>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Singletons.h"
#include "game/gameplay/TypeName.h"

template <class T>
class Singleton : public eng::Component {
 public:
  static T* Instance() {
    RegisterReset();
    if (applicationIsQuitting) {
      eng::Log::Warning("[Singleton] Instance '" + TypeNameOf<T>() +
                        "' already destroyed on application quit. Won't create again - returning null.");
      return nullptr;
    }
    std::lock_guard<std::mutex> lock(_lock);
    if (T* live = _instance.Get()) return live;
    eng::Engine& engine = eng::Engine::Current();
    std::vector<T*> found = engine.FindObjectsOfType<T>();
    _instance = found.empty() ? nullptr : found.front();
    if (found.size() >= 2) {
      eng::Log::Error(
          "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
          "Reopenning the scene might fix it.");
      return _instance.Get();
    }
    if (!_instance) {
      eng::GameObject* obj = engine.CreateObject("(singleton) " + TypeNameOf<T>());
      T* created = obj->AddComponent<T>();
      _instance = created;
      engine.DontDestroyOnLoad(obj);
      eng::Log::Info("[Singleton] An instance of " + TypeNameOf<T>() + " is needed in the scene, so '" +
                     obj->name() + "' was created with DontDestroyOnLoad.");
      return created;
    }
    eng::Log::Info("[Singleton] Using instance already created: " + _instance->gameObject().name());
    return _instance.Get();
  }

  static bool IsQuitting() { return applicationIsQuitting; }

 protected:
  // Derived classes that need their own destroy step override this, not OnDestroy.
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
