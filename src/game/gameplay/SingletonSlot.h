#pragma once
// The per-type bookkeeping both singleton bases share: the instance handed out, the lock
// of the lookup-or-create step and the quitting flag. It belongs to an engine
// (Engine::State), so every session has its own and two sessions never hand out each
// other's instances.
#include <mutex>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "game/gameplay/TypeName.h"

template <class T>
struct SingletonSlot {
  eng::Ref<T> instance;
  std::mutex lock;
  bool applicationIsQuitting = false;

  // The running engine's slot for T.
  static SingletonSlot& Of(eng::Engine& engine) { return engine.State<SingletonSlot>(); }

  // A new object holding a T, kept across scene loads.
  T* CreateSurvivor(eng::Engine& engine) {
    eng::GameObject* obj = engine.CreateObject("(singleton) " + TypeNameOf<T>());
    T* created = obj->AddComponent<T>();
    instance = created;
    engine.DontDestroyOnLoad(obj);
    return created;
  }
};
