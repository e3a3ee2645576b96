#pragma once
// The per-type bookkeeping both singleton bases share: the instance handed out, the lock
// of the lookup-or-create step and the quitting flag, reset for each application run.
#include <mutex>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/Singletons.h"
#include "game/gameplay/TypeName.h"

template <class T>
struct SingletonSlot {
  static inline eng::Ref<T> instance;
  static inline std::mutex lock;
  static inline bool applicationIsQuitting = false;

  static void RegisterReset() {
    static bool registered = [] {
      eng::SingletonRegistry::Add(
          [] {
            instance.Reset();
            applicationIsQuitting = false;
          },
          [] {
            eng::SingletonRegistry::Restore restore = [kept = instance, quitting = applicationIsQuitting] {
              instance = kept;
              applicationIsQuitting = quitting;
            };
            return restore;
          });
      return true;
    }();
    (void)registered;
  }

  // A new object holding a T, kept across scene loads.
  static T* CreateSurvivor(eng::Engine& engine) {
    eng::GameObject* obj = engine.CreateObject("(singleton) " + TypeNameOf<T>());
    T* created = obj->AddComponent<T>();
    instance = created;
    engine.DontDestroyOnLoad(obj);
    return created;
  }
};
